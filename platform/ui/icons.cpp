#include "platform/ui/icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace telvo {
namespace {

const char* ShapesOf(Icon icon)
{
    switch (icon) {
    case Icon::New:
        return "<path d='M5 2h9l5 5v15H5zM14 2v5h5' fill='#fff'/>";
    case Icon::Open:
        return "<path d='M2 20V4h7l2 3h9v4' fill='#f2b632'/>"
               "<path d='M2 20l3-9h18l-3 9z' fill='#f2b632'/>";
    case Icon::Save:
        return "<path d='M3 3h15l3 3v15H3z' fill='#2f7fd1'/>"
               "<path d='M7 3h9v6H7zM7 14h10v7H7z' fill='#fff'/>";
    case Icon::Print:
        return "<path d='M2 9h20v9H2z' fill='#b8c2cc'/>"
               "<path d='M6 2h12v7H6zM6 14h12v8H6z' fill='#fff'/>";
    case Icon::Export:
        return "<path d='M5 2h9l5 5v15H5zM14 2v5h5' fill='#fff'/>"
               "<path d='M10 15h12m-4-4l4 4-4 4' stroke='#2e9e4f' stroke-width='2.5'/>";
    case Icon::Report:
        return "<path d='M5 2h9l5 5v15H5zM14 2v5h5' fill='#fff'/>"
               "<path d='M8 11h8M8 14h8M8 17h5'/>";
    case Icon::Exit:
        return "<path d='M13 3H4v18h9'/>"
               "<path d='M10 12h11m-4-4l4 4-4 4' stroke='#d6453d' stroke-width='2.5'/>";
    case Icon::Cut:
        return "<path d='M8 16L17 2M16 16L7 2'/>"
               "<circle cx='6' cy='18' r='3' fill='#2f7fd1'/>"
               "<circle cx='18' cy='18' r='3' fill='#2f7fd1'/>";
    case Icon::Copy:
        return "<path d='M3 2h12v15H3z' fill='#fff'/>"
               "<path d='M9 7h12v15H9z' fill='#fff'/>";
    case Icon::Paste:
        return "<path d='M3 4h15v17H3z' fill='#f2b632'/>"
               "<path d='M7 2h7v4H7z' fill='#fff'/>"
               "<path d='M11 10h10v12H11z' fill='#fff'/>";
    case Icon::Delete:
        return "<path d='M5 7h14l-1 15H6z' fill='#fff'/>"
               "<path d='M3 7h18M9 7V3h6v4M10 11v7M14 11v7'/>";
    case Icon::Undo:
        return "<path d='M9 4L4 9l5 5M4 9h10a5 5 0 0 1 0 11h-4' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Redo:
        return "<path d='M15 4l5 5-5 5M20 9H10a5 5 0 0 0 0 11h4' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Edit:
        return "<path d='M3 21l1-5L17 3l4 4L8 20z' fill='#f2b632'/>";
    case Icon::Find:
        return "<circle cx='10' cy='10' r='7' fill='#fff'/>"
               "<path d='M15 15l7 7'/>";
    case Icon::ZoomIn:
        return "<circle cx='10' cy='10' r='7' fill='#fff'/>"
               "<path d='M15 15l7 7'/>"
               "<path d='M7 10h6M10 7v6'/>";
    case Icon::ZoomOut:
        return "<circle cx='10' cy='10' r='7' fill='#fff'/>"
               "<path d='M15 15l7 7'/>"
               "<path d='M7 10h6'/>";
    case Icon::Add:
        return "<path d='M12 4v16M4 12h16' stroke='#2e9e4f' stroke-width='2.5'/>";
    case Icon::Remove:
        return "<path d='M4 12h16' stroke='#d6453d' stroke-width='2.5'/>";
    case Icon::Ok:
        return "<path d='M4 13l5 6L20 5' stroke='#2e9e4f' stroke-width='2.5'/>";
    case Icon::Cancel:
        return "<path d='M5 5l14 14M19 5L5 19' stroke='#d6453d' stroke-width='2.5'/>";
    case Icon::Up:
        return "<path d='M12 20V4M5 11l7-7 7 7' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Down:
        return "<path d='M12 4v16M5 13l7 7 7-7' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::First:
        return "<path d='M6 5v14M18 5l-7 7 7 7' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Previous:
        return "<path d='M15 5l-7 7 7 7' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Next:
        return "<path d='M9 5l7 7-7 7' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Last:
        return "<path d='M18 5v14M6 5l7 7-7 7' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Refresh:
        return "<path d='M20 14A8 8 0 1 1 18 6l2 3M20 3v6h-6' stroke='#2e9e4f' stroke-width='2.5'/>";
    case Icon::Run:
        return "<path d='M6 3l15 9-15 9z' fill='#2e9e4f'/>";
    case Icon::Pause:
        return "<path d='M5 4h5v16H5zM14 4h5v16h-5z' fill='#f2b632'/>";
    case Icon::Stop:
        return "<path d='M5 5h14v14H5z' fill='#d6453d'/>";
    case Icon::Record:
        return "<circle cx='12' cy='12' r='7' fill='#d6453d'/>";
    case Icon::Upload:
        return "<path d='M3 16v5h18v-5'/>"
               "<path d='M12 16V3M7 8l5-5 5 5' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Download:
        return "<path d='M3 16v5h18v-5'/>"
               "<path d='M12 3v13M7 11l5 5 5-5' stroke='#2e9e4f' stroke-width='2.5'/>";
    case Icon::Connect:
        return "<path d='M1 12h22'/>"
               "<path d='M12 6H9a6 6 0 0 0 0 12h6a6 6 0 0 0 0-12zv12' fill='#2e9e4f'/>";
    case Icon::Disconnect:
        return "<path d='M1 12h3M20 12h3'/>"
               "<path d='M9 6a6 6 0 0 0 0 12zM15 6a6 6 0 0 1 0 12z' fill='#d6453d'/>";
    case Icon::Phone:
        return "<path d='M3 4l5-1 2 6-2 2q2 4 5 5l2-2 6 2-1 5Q4 21 3 4z' fill='#2e9e4f'/>";
    case Icon::Mail:
        return "<path d='M2 5h20v14H2z' fill='#fff'/>"
               "<path d='M2 5l10 8 10-8'/>";
    case Icon::Settings:
        return "<path d='M3 6h18M3 12h18M3 18h18'/>"
               "<circle cx='8' cy='6' r='2.5' fill='#2f7fd1'/>"
               "<circle cx='16' cy='12' r='2.5' fill='#2f7fd1'/>"
               "<circle cx='10' cy='18' r='2.5' fill='#2f7fd1'/>";
    case Icon::Lock:
        return "<path d='M8 11V7a4 4 0 0 1 8 0v4'/>"
               "<path d='M5 11h14v10H5z' fill='#f2b632'/>";
    case Icon::Clock:
        return "<circle cx='12' cy='12' r='10' fill='#fff'/>"
               "<path d='M12 6v6l4 3'/>";
    case Icon::Alarm:
        return "<path d='M3 18l3-4V9a6 6 0 0 1 12 0v5l3 4z' fill='#d6453d'/>"
               "<path d='M10 21h4'/>";
    case Icon::Sound:
        return "<path d='M3 9h4l6-5v16l-6-5H3z' fill='#2f7fd1'/>"
               "<path d='M16 9q3 3 0 6M19 6q5 6 0 12'/>";
    case Icon::Unit:
        return "<path d='M3 8h18v13H3z' fill='#b8c2cc'/>"
               "<path d='M17 8V2M7 17h10'/>"
               "<circle cx='7' cy='12' r='1.5' fill='#2e9e4f'/>";
    case Icon::Table:
        return "<path d='M3 4h18v16H3z' fill='#fff'/>"
               "<path d='M3 4h18v4H3z' fill='#2f7fd1'/>"
               "<path d='M3 14h18M10 8v12'/>";
    case Icon::Chart:
        return "<path d='M3 3v18h18'/>"
               "<path d='M6 16l5-7 4 4 6-8' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Screen:
        return "<path d='M2 4h20v13H2z' fill='#2f7fd1'/>"
               "<path d='M12 17v4M7 21h10'/>";
    case Icon::Ladder:
        return "<path d='M3 2v20M21 2v20M3 7h7m0-3v6m4-6v6m0-3h7M3 17h18'/>"
               "<circle cx='12' cy='17' r='3' fill='#2e9e4f'/>";
    case Icon::Code:
        return "<path d='M8 6l-6 6 6 6M16 6l6 6-6 6' stroke='#2f7fd1' stroke-width='2.5'/>";
    case Icon::Information:
        return "<circle cx='12' cy='12' r='10' fill='#2f7fd1'/>"
               "<path d='M12 11v6M12 7v.1' stroke='#fff' stroke-width='2.5'/>";
    case Icon::Warning:
        return "<path d='M12 2l10 19H2z' fill='#f2b632'/>"
               "<path d='M12 9v6M12 18v.1'/>";
    case Icon::Help:
        return "<circle cx='12' cy='12' r='10' fill='#2f7fd1'/>"
               "<path d='M9 9a3 3 0 1 1 5 2l-2 2M12 17.5v.1' stroke='#fff' stroke-width='2.5'/>";
    }
    return "";
}

} // namespace

QIcon IconOf(Icon icon)
{
    return DrawIcon(ShapesOf(icon));
}

QIcon DrawIcon(const QByteArray& shapes)
{
    QSvgRenderer renderer("<svg viewBox='0 0 24 24'><g fill='none' stroke='#37424e' stroke-width='1.5' "
                          "stroke-linecap='round' stroke-linejoin='round'>" +
                          shapes + "</g></svg>");
    QIcon icon;
    for (const int size : {16, 24, 32, 64}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace telvo
