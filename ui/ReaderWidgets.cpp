#include "ReaderWidgets.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* ReaderWidgetsFactory(const QString&, QObject* object) {
    if (auto* panel = qobject_cast<TPanel*>(object)) return new QAccessibleWidget(panel, QAccessible::Client);
    if (auto* announcer = qobject_cast<TAnnouncer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("annAnnouncer"));
    setFixedSize(0, 0);
    hide();
}

void TAnnouncer::Say(const QString& text) {
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void InstallReaderWidgetsAccessibility() { QAccessible::installFactory(&ReaderWidgetsFactory); }
