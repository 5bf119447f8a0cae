// A radio button whose text wraps at word boundaries when the button is
// narrower than the text, growing in height instead of cutting the text off.
#pragma once

#include <QRadioButton>

class WrappingRadioButton : public QRadioButton {
public:
    explicit WrappingRadioButton(const QString& text, QWidget* parent = nullptr);

    // The width of the longest word beside the indicator.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole button, every line of the text included, takes the click.
    bool hitButton(const QPoint& pos) const override;

private:
    // The button's size around text of the size given: indicator, spacing, margins.
    QSize sizeAround(const QSize& text) const;
    // The button's size around its text laid out in at most `text_width` pixels.
    QSize sizeForTextWidth(int text_width) const;
};
