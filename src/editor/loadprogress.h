#pragma once

#include <chrono>
#include <memory>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace editor {

// Shows how far a long open has come, once it has taken longer than a moment; a quick open
// shows nothing. While the progress is shown the panel is disabled and the window keeps
// painting, but no input is taken, so no other command can run in the middle of the open.
class LoadProgress
{
public:
    LoadProgress(QWidget& panel, const QString& path, qint64 total,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // Work done so far, out of the total.
    void advance(qint64 done);

    bool shown() const { return m_dialog != nullptr; }

private:
    void show();

    QWidget& m_panel;
    QString m_path;
    qint64 m_total;
    std::chrono::milliseconds m_delay;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
    QPointer<QWidget> m_focus;
};

} // namespace editor
