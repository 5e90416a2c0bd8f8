#include "framework/core/PageFonts.h"

#include <QFont>
#include <QWidget>

#include <utility>
#include <vector>

namespace PageFonts {

void scale(QWidget* page, double factor)
{
    if (!page || factor <= 1.0)
        return;
    // Every font is read before any is changed, so that none grows twice through a parent.
    std::vector<std::pair<QWidget*, QFont>> fonts{{page, page->font()}};
    for (QWidget* child : page->findChildren<QWidget*>())
        fonts.emplace_back(child, child->font());
    for (auto& [widget, font] : fonts) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else if (widget == page && font.pixelSize() > 0)
            font.setPixelSize(static_cast<int>(font.pixelSize() * factor));
        else
            continue;
        widget->setFont(font);
    }
}

} // namespace PageFonts
