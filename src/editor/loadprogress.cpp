#include "loadprogress.h"

#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>

namespace editor {
namespace {

constexpr int steps = 1000;

} // namespace

LoadProgress::LoadProgress(QWidget& panel, const QString& path, qint64 total,
                           std::chrono::milliseconds delay)
    : m_panel(panel), m_path(path), m_total(std::max<qint64>(total, 1)), m_delay(delay)
{
    m_clock.start();
}

LoadProgress::~LoadProgress()
{
    if (!m_dialog)
        return;
    m_dialog.reset();
    m_panel.setEnabled(true);
    if (m_focus)
        m_focus->setFocus();
}

void LoadProgress::advance(qint64 done)
{
    if (!m_dialog) {
        if (m_clock.elapsed() < m_delay.count())
            return;
        show();
    }
    m_dialog->setValue(static_cast<int>(std::min(done, m_total) * steps / m_total));
    // Paint and timer events only: a click or key waits until the open is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadProgress::show()
{
    m_focus = QApplication::focusWidget();
    m_panel.setEnabled(false);
    m_dialog = std::make_unique<QProgressDialog>(m_panel.window());
    m_dialog->setWindowTitle(platform::applicationTitle());
    m_dialog->setLabelText(QStringLiteral("Opening %1").arg(QDir::toNativeSeparators(m_path)));
    m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowModality(Qt::NonModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setRange(0, steps);
    m_dialog->show();
}

} // namespace editor
