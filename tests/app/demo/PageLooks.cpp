/*
 * Walks the widgets of a shown window and returns what looks wrong on them as lines of text, an
 * empty list when nothing does. Each public check starts from shownWidgets, picks the widget kinds
 * it knows by qobject_cast, measures them with their own font, style or item delegate, and words a
 * finding through describe. The argument top must be a window that is already shown and laid out,
 * since visibility and geometry are read as they stand. The checks share no state, so they can run
 * in any order.
 */
#include "tests/app/demo/PageLooks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace PageLooks {

namespace {

// Widgets a user can see: shown, with some part not covered by their parents' edges.
QList<QWidget*> shownWidgets(QWidget* top)
{
    QList<QWidget*> shown;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // Dialogs and popups that are children of top are windows of their own, so the last test
        // leaves them out. For the same reason a top that is not itself a window gives an empty
        // list.
        if (widget->isVisible() && !widget->visibleRegion().isEmpty() && widget->window() == top)
            shown.append(widget);
    }
    return shown;
}

// Makes a line such as: QLabel "Height" (lblHeight) 80x20. The size is the widget's whole size,
// not the room its text has.
QString describe(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\" (%3) %4x%5")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text, widget->objectName())
        .arg(widget->width())
        .arg(widget->height());
}

// Drops the mnemonic marks, which take no width on the button: "&Save" gives "Save". In "A&&B"
// only the second & goes, because the first is followed by another, so "A&B" remains as it is
// drawn.
QString shownText(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// Measures line by line, because horizontalAdvance takes no account of line breaks. An empty text
// gives 0.
int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Whether the grab holds more than its background: at least `least` pixels that differ from it by
// more than `difference` in a colour channel.
bool drawsSomething(QWidget* widget, int difference, int least)
{
    // The grab paints the widget as it looks now, pictures of a style sheet included. A format
    // without alpha lets pixels be compared by colour alone.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Leaves out a border of 3 pixels on each side, so that a thin frame does not count as
    // something drawn.
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    // A grab of 6 pixels or fewer on a side has no inside left to judge. It counts as drawn and so
    // causes no finding.
    if (inside.isEmpty())
        return true;
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // The most frequent colour is taken as the background. No colour has to be known beforehand,
    // so this works for any style.
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    int marked = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The channel that differs most decides. On a ground of 240,240,240 a text pixel of
        // 200,200,200 differs by 40: it counts when difference is 30, but not when it is 60.
        const QRgb colour = it.key();
        const int channel = std::max({std::abs(qRed(colour) - qRed(ground)),
                                      std::abs(qGreen(colour) - qGreen(ground)),
                                      std::abs(qBlue(colour) - qBlue(ground))});
        if (channel > difference)
            marked += it.value();
    }
    return marked >= least;
}

// The texts a widget shows: its own, its items' and its headers'.
QStringList textsOf(QWidget* widget)
{
    // The first matching branch gives the texts, and a widget of another kind gives none. Button
    // texts keep their & marks here.
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        texts << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        texts << button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        texts << group->title();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        const QAbstractItemModel* model = view->model();
        // Reads at most the first 200 top-level rows, which bounds the work on a long model. Rows
        // beneath a tree's items are not read.
        for (int row = 0; model && row < std::min(model->rowCount(), 200); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
        }
        for (int column = 0; model && column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
    }
    return texts;
}

// Header sections of a table or tree narrower than their title needs.
QStringList cutHeaderSections(QAbstractItemView* view)
{
    QStringList found;
    // Stays null for views that are neither table nor tree, such as plain lists, and these return
    // without findings. Of a table only the horizontal header is checked.
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    if (!header || header->isHidden())
        return found;
    const QAbstractItemModel* model = header->model();
    for (int logical = 0; model && logical < header->count(); ++logical) {
        // The position allows for scrolling. With a viewport 300 wide, a section starting at 310
        // is skipped, and so is one of 50 px starting at -50. One of 60 px at -50 still shows 10
        // px and is checked.
        const int position = header->sectionViewportPosition(logical);
        if (header->isSectionHidden(logical) || position >= header->viewport()->width() ||
            position + header->sectionSize(logical) <= 0)
            continue;
        const QString title = model->headerData(logical, header->orientation()).toString();
        // The size hint includes the style's margins around the title, so a section can be too
        // narrow although the bare text would fit.
        if (!title.isEmpty() && header->sectionSize(logical) < header->sectionSizeHint(logical))
            found << describe(header, title) + QStringLiteral(" section %1 of %2 px")
                                                   .arg(logical)
                                                   .arg(header->sectionSize(logical));
    }
    return found;
}

// Shown items with a text lower than their delegate asks: what the delegate draws there (a
// wrapped text, a second line) is cut at the row's edge.
QStringList cutItems(QAbstractItemView* view)
{
    QStringList found;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < std::min(model->rowCount(view->rootIndex()), 200); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect rect = view->visualRect(index);
            // Skips items without text, items the view gives no area, and those scrolled out of
            // the viewport.
            if (index.data().toString().isEmpty() || rect.isEmpty() ||
                !rect.intersects(view->viewport()->rect()))
                continue;
            QStyleOptionViewItem option;
            // Must come before the lines below: initFrom sets the rectangle to that of the whole
            // view, and the item's own has to replace it, because a delegate that wraps text
            // derives the height from the width.
            option.initFrom(view);
            option.font = view->font();
            option.widget = view;
            option.rect = rect;
            // An item laid out 20 px high whose delegate asks for 34 gives "of 20 px needs 34".
            const int need = view->itemDelegateForIndex(index)->sizeHint(option, index).height();
            if (need > rect.height())
                found << describe(view, index.data().toString()) +
                             QStringLiteral(" row %1 of %2 px needs %3")
                                 .arg(row)
                                 .arg(rect.height())
                                 .arg(need);
        }
    }
    return found;
}

// A label's text as it is drawn: a single-line plain text placed by the label's alignment in
// its contents (left of the contents when the text is wider and aligned right), in the
// label's coordinates. Empty for texts the label wraps or renders.
QRect drawnText(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
        text.contains(QLatin1Char('\n')))
        return QRect();
    // The label's margin is not part of contentsRect, so it is taken off separately.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    const QFontMetrics metrics(label->font());
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    // The size is not limited to the room. In a room of 100 px from x = 0, a right-aligned text of
    // 130 px starts at -30, while a left-aligned one ends at 129. The layout direction mirrors
    // left and right where the language needs it.
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, room);
}

// Accepts the ASCII colon and the full-width one. The colon must be the last character, so a space
// after it makes the text no caption.
bool isCaption(const QString& text)
{
    return text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A));
}

} // namespace

// Compares the text's rectangle with the visible part of the label, both in the label's
// coordinates. A label gives at most one finding, and a cut start is reported before a cut end.
QStringList clippedTexts(QWidget* top)
{
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        auto* label = qobject_cast<QLabel*>(widget);
        // Other widgets get an empty rectangle too, so the one test below skips them together with
        // wrapped, rich and multi-line labels.
        const QRect text = label ? drawnText(label) : QRect();
        if (text.isEmpty())
            continue;
        const QRect seen = label->visibleRegion().boundingRect();
        // One pixel over the edge is tolerated. If 0 to 99 is visible, a text starting at -30 is
        // cut at its start and one ending at 129 is cut at its end.
        if (text.left() < seen.left() - 1)
            found << describe(label, label->text()) + QStringLiteral(" cut at its start");
        else if (text.right() > seen.right() + 1)
            found << describe(label, label->text()) + QStringLiteral(" cut at its end");
    }
    return found;
}

// First gathers the text rectangles in the coordinates of top, so that labels with different
// parents can be compared, then looks at them in pairs.
QStringList runTogetherTexts(QWidget* top)
{
    struct Placed
    {
        QLabel* label;
        QRect text; // in the coordinates of top
    };
    QList<Placed> placed;
    for (QWidget* widget : shownWidgets(top)) {
        auto* label = qobject_cast<QLabel*>(widget);
        const QRect text = label ? drawnText(label) : QRect();
        if (!text.isEmpty())
            placed.append({label, QRect(label->mapTo(top, text.topLeft()), text.size())});
    }
    QStringList found;
    for (const Placed& left : placed) {
        if (isCaption(left.label->text()))
            continue;
        for (const Placed& right : placed) {
            // Comparing centres means a pair is judged only with its left member first, so it is
            // not reported twice. Texts centred on the same x are not compared.
            if (&left == &right || right.text.center().x() <= left.text.center().x())
                continue;
            // Two texts are on one line when they share about half the lower one's height. Spans
            // 10 to 25 and 12 to 27 share 13, and 26 is not below the height of 16, so they are
            // compared. With 20 to 35 the share is 5 and the pair is skipped. Without overlap the
            // share is not positive.
            const int shared = std::min(left.text.bottom(), right.text.bottom()) -
                               std::max(left.text.top(), right.text.top());
            if (2 * shared < std::min(left.text.height(), right.text.height()))
                continue;
            // Less than a space of the smaller font between them reads as one word.
            const int space = std::min(QFontMetrics(left.label->font()).horizontalAdvance(u' '),
                                       QFontMetrics(right.label->font()).horizontalAdvance(u' '));
            // QRect::right() is the last pixel inside, hence the - 1: a text ending at 59 and one
            // starting at 60 have a gap of 0. Overlapping texts give a negative gap and are found
            // too.
            if (right.text.left() - left.text.right() - 1 < space)
                found << describe(left.label, left.label->text()) + QStringLiteral(" touches ") +
                             describe(right.label, right.label->text());
        }
    }
    return found;
}

// Judges the painted pixels instead of the properties, so a text in the colour of its button is
// found although it is set.
QStringList blankButtons(QWidget* top)
{
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button)
            continue;
        // A picture stands out from its ground; a text, also a disabled one in its paler grey,
        // at least reads against it (a grey text on a face of the same grey does not).
        const QString text = shownText(button).trimmed();
        // A button with neither text nor icon needs 6 pixels differing by more than 60. One with
        // either needs only 3 pixels differing by more than 30. A text of spaces counts as none.
        const bool drawn = text.isEmpty() && button->icon().isNull()
                               ? drawsSomething(button, 60, 6)
                               : drawsSomething(button, 30, 3);
        if (!drawn)
            found << describe(button, text);
    }
    return found;
}

QStringList shrunkPictures(QWidget* top)
{
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button || !shownText(button).trimmed().isEmpty() || button->icon().isNull())
            continue;
        // An icon made from a pixmap does not report more than the pixmap's size, so a large
        // request yields the picture's own size, up to 1024.
        const QSize own = button->icon().actualSize(QSize(1024, 1024));
        const QSize drawn = button->iconSize();
        // Both sides must be below two thirds. For a picture of 48x48, an icon size of 24x24 gives
        // 72 < 96 and is found, while 32x32 gives 96 and is not. Multiplying avoids rounding.
        if (3 * drawn.width() < 2 * own.width() && 3 * drawn.height() < 2 * own.height())
            found << describe(button, QString()) + QStringLiteral(" picture %1x%2 drawn at %3x%4")
                                                       .arg(own.width())
                                                       .arg(own.height())
                                                       .arg(drawn.width())
                                                       .arg(drawn.height());
    }
    return found;
}

QStringList cutTexts(QWidget* top)
{
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        const QFontMetrics metrics(widget->font());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            // Wrapped and rich texts are laid out by the label itself, so widths measured line by
            // line do not apply to them.
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
                continue;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
            const int lines = int(text.count(QLatin1Char('\n'))) + 1;
            // The first line takes the font's height and each further one the line spacing. With
            // 15 and 17, three lines need 15 + 2 * 17 = 49 px, which passes in a room of 46 and
            // fails in one of 45.
            const int height = metrics.height() + (lines - 1) * metrics.lineSpacing();
            if (widestLine(metrics, text) > room.width() + 1 || height > room.height() + 3)
                found << describe(label, text);
        } else if (auto* check = qobject_cast<QAbstractButton*>(widget)) {
            const QString text = shownText(check);
            if (text.isEmpty())
                continue;
            int need = widestLine(metrics, text);
            const bool boxed =
                qobject_cast<QCheckBox*>(check) || qobject_cast<QRadioButton*>(check);
            if (boxed) {
                // The indicator and its gap share the width with the text: 60 + 13 + 6 needs 79
                // px. Passing the widget lets its style sheet have a say in both values.
                need +=
                    check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                    check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
            } else if (!check->icon().isNull()) {
                need += check->iconSize().width();
            }
            if (need > check->contentsRect().width())
                found << describe(check, text);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // An editable combo box shows its text in a line edit, where a longer text can be
            // scrolled.
            if (combo->isEditable() || combo->currentText().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            // Only the style knows what its arrow and frame leave for the text. It works this out
            // from the rectangle that initFrom put into the option.
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            if (metrics.horizontalAdvance(combo->currentText()) > field.width())
                found << describe(combo, combo->currentText());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            // The title must stay at least 8 px narrower than the box: 100 px of text in a box of
            // 105 is found, as only 97 are allowed.
            if (!group->title().isEmpty() &&
                metrics.horizontalAdvance(group->title()) > group->width() - 8)
                found << describe(group, group->title());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            found << cutItems(view);
            found << cutHeaderSections(view);
        }
    }
    return found;
}

QStringList lowComboRows(QWidget* top, int least)
{
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        auto* combo = qobject_cast<QComboBox*>(widget);
        if (!combo || combo->count() == 0)
            continue;
        // The drop-down need not be open: the heights are asked of its delegate, not read from
        // rows on the screen.
        QAbstractItemView* rows = combo->view();
        for (int row = 0; row < combo->count(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(rows);
            option.font = rows->font();
            option.widget = rows;
            const QModelIndex index = combo->model()->index(row, combo->modelColumn());
            const int height = rows->itemDelegateForIndex(index)->sizeHint(option, index).height();
            if (height < least) {
                found << describe(combo, combo->itemText(row)) +
                             QStringLiteral(" drop-down row %1 of %2 px").arg(row).arg(height);
                // One low row is enough for a combo box; the next one is then checked.
                break;
            }
        }
    }
    return found;
}

QStringList lowListRows(QWidget* top, int least)
{
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        const QAbstractItemModel* model = view ? view->model() : nullptr;
        // A header is an item view as well, but its sections are not rows of a list.
        if (!model || qobject_cast<QHeaderView*>(view))
            continue;
        for (int row = 0; row < std::min(model->rowCount(view->rootIndex()), 200); ++row) {
            // The rectangle is not cut at the viewport's edge, so a row only partly scrolled into
            // view is still judged by its full height.
            const QRect rect = view->visualRect(model->index(row, 0, view->rootIndex()));
            if (rect.isEmpty() || !rect.intersects(view->viewport()->rect()))
                continue;
            if (rect.height() < least) {
                found << describe(view, model->index(row, 0, view->rootIndex()).data().toString()) +
                             QStringLiteral(" row %1 of %2 px").arg(row).arg(rect.height());
                break;
            }
        }
    }
    return found;
}

QStringList chineseTexts(QWidget* top, const QStringList& userNames)
{
    // Matches ideographs only; full-width punctuation such as the colon U+FF1A does not count.
    // Being static, the pattern is built once.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QStringList found;
    for (QWidget* widget : shownWidgets(top)) {
        for (QString text : textsOf(widget)) {
            // Removes the names instead of skipping texts that hold them, so a Chinese caption
            // beside a user's name is still found.
            for (const QString& name : userNames)
                text.remove(name);
            // The finding quotes what is left of the text after the names were removed. A widget
            // gives one line for each such text.
            if (text.contains(han))
                found << describe(widget, text);
        }
    }
    return found;
}

} // namespace PageLooks
