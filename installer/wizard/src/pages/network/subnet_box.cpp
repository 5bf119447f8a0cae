/*
 * Keeps a dotted mask and a prefix length in step, each edit rewriting the other side. The updates
 * do not loop, because setText() does not trigger textEdited and the spin box signals only a real
 * change. One edit of the mask can still emit valueChanged twice, once through cidrEdited() and
 * once from subnetEdited(), so receivers must tolerate repeats.
 */
#include "subnet_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

#include <arpa/inet.h>

#include <cstdint>

namespace {

std::optional<std::uint32_t> parse_ipv4(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    in_addr address{};
    // Only a full dotted quad is accepted; a half-typed "255.255.." yields nothing, and the prefix
    // then stays as it was.
    if (inet_pton(AF_INET, bytes.constData(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

int prefix_length_of(std::uint32_t mask)
{
    int length = 1;
    for (int bit = 30; bit >= 0 && (mask >> bit & 1u); --bit)
        ++length;
    return length;
}

}  // namespace

std::optional<int> subnet_prefix_length(const QString& mask_text)
{
    const auto mask = parse_ipv4(mask_text);
    if (!mask)
        return std::nullopt;
    return prefix_length_of(*mask);
}

QString subnet_mask_text(int length)
{
    // A length of 20 gives two full groups, then 0xFF00 >> 4 masked to 0xF0, which is 240, then a
    // zero: 255.255.240.0. At 32 the four full groups leave no room for a partial one.
    QStringList groups;
    for (int full = length / 8; full > 0 && groups.size() < 4; --full)
        groups << QStringLiteral("255");
    if (groups.size() < 4)
        groups << QString::number((0xFF00u >> (length % 8)) & 0xFFu);
    while (groups.size() < 4)
        groups << QStringLiteral("0");
    return groups.join(QLatin1Char('.'));
}

SubnetBox::SubnetBox(QWidget* parent)
    : QWidget(parent), row(new QHBoxLayout(this)), maskEdit(new QLineEdit(this)), prefixBox(new QSpinBox(this))
{
    row->setContentsMargins(0, 0, 0, 0);
    maskEdit->setInputMask(QStringLiteral("000.000.000.000;_"));
    prefixBox->setRange(1, 32);
    row->addWidget(maskEdit);
    row->addWidget(prefixBox);

    connect(maskEdit, &QLineEdit::textEdited, this, &SubnetBox::subnetEdited);
    connect(prefixBox, qOverload<int>(&QSpinBox::valueChanged), this, &SubnetBox::cidrEdited);
}

int SubnetBox::value() const { return prefixBox->value(); }

void SubnetBox::setValue(int v)
{
    prefixBox->setValue(v);
    // Called directly because the spin box stays silent when it already holds `v`, and the mask
    // would then not be filled in.
    cidrEdited(v);
}

QString SubnetBox::subnetText() const { return maskEdit->text(); }

void SubnetBox::subnetEdited(const QString& text)
{
    const auto length = subnet_prefix_length(text);
    if (!length)
        return;
    prefixBox->setValue(*length);
    emit valueChanged(*length);
}

void SubnetBox::cidrEdited(int value)
{
    maskEdit->setText(subnet_mask_text(value));
    emit valueChanged(value);
}
