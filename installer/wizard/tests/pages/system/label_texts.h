// The texts of a widget's labels, in child order.
#pragma once

#include <QLabel>
#include <QStringList>

inline QStringList label_texts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}
