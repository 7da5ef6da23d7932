// SPDX-License-Identifier: GPL-3.0-or-later
// A drag's source for the real-window tests, as a file manager is one: a small window titled
// "drag source" that, once the mouse is pressed in it and moved, starts a drag of the files
// named on its command line, as their file URLs (text/uri-list, each name's exact bytes
// percent-escaped), or, given --text TEXT, of that text. It offers copy, move and link, as a
// file manager does. On standard output it says "shown" once its window is up, "dragging" when
// the drag starts, "accepted ACTION" when the window under the mouse takes the drag, and
// "ended ACTION" when the drag is over (IGNORE when nothing took it). It goes on running until
// it is ended, as a file manager does: the window that took the drop reads the dropped data
// from it once the drop is over.
//
// Usage: dragsource FILE...
//        dragsource --text TEXT

#include <cstdio>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace {

const char* actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "COPY";
    case Qt::MoveAction:
        return "MOVE";
    case Qt::LinkAction:
        return "LINK";
    default:
        return "IGNORE";
    }
}

void say(const char* line, const char* detail = nullptr)
{
    std::printf(detail ? "%s %s\n" : "%s\n", line, detail);
    std::fflush(stdout);
}

class DragSource : public QWidget
{
public:
    // Offers the uri-list when it is not empty, the text otherwise.
    DragSource(QByteArray uriList, QString text)
        : m_uriList(std::move(uriList)), m_text(std::move(text))
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(160, 120);
    }

protected:
    void showEvent(QShowEvent*) override { say("shown"); }
    void mousePressEvent(QMouseEvent* event) override { m_pressedAt = event->position(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_started || !(event->buttons() & Qt::LeftButton) ||
            (event->position() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_started = true;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        if (m_uriList.isEmpty())
            data->setText(m_text);
        else
            data->setData(QStringLiteral("text/uri-list"), m_uriList);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, this,
                         [](Qt::DropAction action) { say("accepted", actionName(action)); });
        say("dragging");
        const Qt::DropAction ended =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        say("ended", actionName(ended));
    }

private:
    QByteArray m_uriList;
    QString m_text;
    QPointF m_pressedAt;
    bool m_started = false;
};

} // namespace

int main(int argc, char* argv[])
{
    // The names as the system gave them, before Qt reads its own options out of argv.
    QList<QByteArray> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(argv[index]);
    QApplication app(argc, argv);
    const bool offersText = arguments.size() == 2 && arguments.first() == "--text";
    if (arguments.isEmpty() || (arguments.first() == "--text" && !offersText)) {
        std::fputs("usage: dragsource FILE... | dragsource --text TEXT\n", stderr);
        return 2;
    }
    QByteArray uriList;
    if (!offersText) {
        for (const QByteArray& path : std::as_const(arguments))
            uriList += "file://" + path.toPercentEncoding("/") + "\r\n";
    }
    DragSource source(uriList, offersText ? QString::fromLocal8Bit(arguments.at(1)) : QString());
    source.show();
    return QApplication::exec();
}
