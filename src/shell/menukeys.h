// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenuBar;

// Lets the keyboard reach the menu bar the way desktop programs do, though its entries have no
// shortcut or access key of their own: F10, or Alt pressed and released on its own, puts the
// focus on the first entry; Left and Right (or Tab and Shift+Tab) move between the entries,
// Enter or Space chooses one, and Escape, F10 or Alt again give the focus back to the control
// that had it. The bar does all but F10 itself, under a style that allows it whatever the
// desktop's style; F10 is given to it as Alt on its own. Lives as long as the bar.
void installMenuKeys(QMenuBar& bar);
