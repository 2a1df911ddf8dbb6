#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace korax::office {

class AutomationBridge;

// A date-time value for an automation call: a day count from 30/12/1899.
struct AutomationDate
{
    double dayCount = 0;
};

// A late-bound reference to an object of an outside office application: members are reached by
// name at run time, as "Excel.Application" or "com.sun.star.ServiceManager" are. Copies share the
// object; the application's own object ends its application when the last copy goes.
// Every call throws OfficeError when the application refuses it.
class AutomationObject
{
public:
    AutomationObject() = default;
    ~AutomationObject();
    AutomationObject(const AutomationObject &) = default;
    AutomationObject &operator=(const AutomationObject &) = default;

    bool isNull() const { return !m_handle; }
    void clear() { m_handle.reset(); }

    // Property read (with index arguments), property write, method call. Values are QString,
    // double, int, bool, AutomationDate or a QVariantList (an array); results that are objects
    // come back through the *Object variants.
    QVariant get(const QString &name, const QVariantList &args = {}) const;
    AutomationObject getObject(const QString &name, const QVariantList &args = {}) const;
    void put(const QString &name, const QVariantList &args, const QVariant &value) const;
    void put(const QString &name, const QVariant &value) const { put(name, {}, value); }
    QVariant call(const QString &name, const QVariantList &args = {}) const;
    AutomationObject callObject(const QString &name, const QVariantList &args = {}) const;

private:
    friend AutomationObject createOleObject(const QString &);
    friend AutomationObject getActiveOleObject(const QString &);
    struct Handle;
    AutomationObject(std::shared_ptr<AutomationBridge> bridge, int id);
    AutomationObject wrap(const QJsonValue &value) const;
    QJsonValue send(const QString &op, const QString &name, const QVariantList &args, const QVariant *value) const;

    std::shared_ptr<Handle> m_handle;
};

// A new instance of the application registered under className. Throws OfficeError (for
// example when LibreOffice is not installed or cannot start).
AutomationObject createOleObject(const QString &className);
// The running instance of className; this platform hands out no running instances, so it
// throws OfficeError and callers create one.
AutomationObject getActiveOleObject(const QString &className);

} // namespace korax::office

Q_DECLARE_METATYPE(korax::office::AutomationDate)
