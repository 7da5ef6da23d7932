// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "editor/editorpanel.h"
#include "filemanager/filemanagerpanel.h"
#include "form1.h"
#include "imageviewer/imageviewerpanel.h"
#include "platform/dialogs.h"
#include "platform/failure.h"

void Form1::openPaths(const QStringList& paths)
{
    for (const QString& given : paths) {
        const shell::ResolvedPath resolved = shell::resolvePath(given);
        if (!resolved.refusal.isEmpty()) {
            m_dialogs.messageBox(
                platform::failureMessage(
                    {tr("The file could not be opened."), {given}, resolved.refusal}),
                platform::MessageButtons::Ok);
            continue;
        }
        const QString& path = resolved.path;
        switch (shell::pathKind(path)) {
        case shell::PathKind::Missing:
            m_dialogs.messageBox(platform::failureMessage({tr("The file could not be opened."),
                                                           {path},
                                                           tr("There is no file or folder of that "
                                                              "name.")}),
                                 platform::MessageButtons::Ok);
            break;
        case shell::PathKind::Folder:
            Windows_Click();
            Frame5->openFolder(path);
            break;
        case shell::PathKind::Picture:
            IV_Click();
            frmImage->showPicture(path);
            break;
        case shell::PathKind::Document:
            TE_Click();
            Frame2->openDocument(path);
            break;
        }
    }
}
