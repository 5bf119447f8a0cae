// An IPv4 subnet shown twice: as a dotted mask and as a prefix length.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLineEdit;
class QSpinBox;

class SubnetBox : public QWidget {
    Q_OBJECT

public:
    explicit SubnetBox(QWidget* parent = nullptr);

    // The prefix length, 1 to 32.
    int value() const;
    // Shows the prefix length `v` (1 to 32) on both sides and reports it.
    void setValue(int v);
    QString subnetText() const;

signals:
    void valueChanged(int value);

public slots:
    void subnetEdited(const QString& text);
    void cidrEdited(int value);

private:
    QHBoxLayout* row;
    QLineEdit* maskEdit;
    QSpinBox* prefixBox;
};

// The prefix length a dotted mask stands for: 1 plus the run of set bits
// below the top bit (which is taken as set); nothing for a text that is not
// an IPv4 address.
std::optional<int> subnet_prefix_length(const QString& mask_text);
// The dotted mask of a prefix of `length` bits (0 to 32).
QString subnet_mask_text(int length);
