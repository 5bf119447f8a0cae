// A collapsible group: a flat toggle button with an arrow and a title, a rule
// beside it, and a content area whose height animates open and closed.
#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLayout;
class QParallelAnimationGroup;
class QScrollArea;
class QToolButton;

class Section : public QWidget {
    Q_OBJECT

public:
    explicit Section(const QString& title, int animationDuration, QWidget* parent = nullptr);
    ~Section() override;

    // Installs `contentLayout` (the section takes it over) and sizes the animations to it.
    void setContentLayout(QLayout* contentLayout);

public slots:
    // Receives the toggle button's new state: true opens the section, false closes it.
    void toggle(bool collapsed);

private:
    QGridLayout* mainLayout;
    QToolButton* toggleButton;
    QFrame* headerLine;
    QParallelAnimationGroup* toggleAnimation;
    QScrollArea* contentArea;
    int animationDuration;
};
