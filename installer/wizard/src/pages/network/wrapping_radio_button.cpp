/*
 * Makes a radio button whose height follows from its width. The text is measured with word wrap,
 * and the style then adds the room for the indicator. Painting is done piece by piece. Measuring,
 * drawing and the focus frame all share text_flags; if they differed, lines could be cut off or
 * the frame misplaced.
 */
#include "wrapping_radio_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <climits>

namespace {

constexpr int text_flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;

}  // namespace

WrappingRadioButton::WrappingRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    // A radio button keeps the width of its text and is one line high;
    // this one narrows to its longest word and takes the lines it needs.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrappingRadioButton::sizeAround(const QSize& text) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, this);
}

QSize WrappingRadioButton::sizeForTextWidth(int text_width) const
{
    // The height is practically unlimited, so only the width shapes the text; half of INT_MAX
    // leaves headroom for arithmetic on the rectangle.
    return sizeAround(fontMetrics().boundingRect(QRect(0, 0, text_width, INT_MAX / 2), text_flags, text()).size());
}

// One pixel is narrower than any word, so the text breaks at every opportunity and the longest
// word sets the width.
QSize WrappingRadioButton::minimumSizeHint() const { return sizeForTextWidth(1); }

bool WrappingRadioButton::hasHeightForWidth() const { return true; }

int WrappingRadioButton::heightForWidth(int width) const
{
    // Measuring around empty text gives the width taken by everything else. If that is 24, a
    // button 200 wide lays its text out in 176; qMax keeps the text width positive on very narrow
    // buttons.
    const int beside_text = sizeAround(QSize(0, 0)).width();
    return sizeForTextWidth(qMax(1, width - beside_text)).height();
}

void WrappingRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    painter.drawItemText(contents, text_flags, option.palette, isEnabled(), text(), QPalette::WindowText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // The two option classes are siblings, so only their common QStyleOption part, such as
        // state and palette, can be copied.
        focus.QStyleOption::operator=(option);
        focus.rect =
            style()->itemTextRect(fontMetrics(), contents, text_flags, isEnabled(), text()).intersected(contents);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }
