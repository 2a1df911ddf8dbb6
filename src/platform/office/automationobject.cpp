#include "automationobject.h"

#include "automationbridge.h"
#include "officeerror.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korax::office {

// Releases the object on the helper's side when the last reference goes.
struct AutomationObject::Handle
{
    std::shared_ptr<AutomationBridge> bridge;
    int id = 0;
    ~Handle()
    {
        try {
            bridge->request({{QStringLiteral("op"), QStringLiteral("release")}, {QStringLiteral("object"), id}});
        } catch (const OfficeError &) {
            // The helper is gone, and the offices with it.
        }
    }
};

namespace {

QJsonValue toJson(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<AutomationDate>())
        return QJsonObject{{QStringLiteral("date"), value.value<AutomationDate>().dayCount}};
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QJsonValue::Null;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJson(item));
        return array;
    }
    default:
        return value.toString();
    }
}

QJsonArray toJson(const QVariantList &args)
{
    QJsonArray array;
    for (const QVariant &arg : args)
        array.append(toJson(arg));
    return array;
}

bool isObject(const QJsonValue &value)
{
    return value.isObject() && value.toObject().contains(QStringLiteral("object"));
}

} // namespace

AutomationObject::AutomationObject(std::shared_ptr<AutomationBridge> bridge, int id)
    : m_handle(std::make_shared<Handle>())
{
    m_handle->bridge = std::move(bridge);
    m_handle->id = id;
}

AutomationObject::~AutomationObject() = default;

QJsonValue AutomationObject::send(const QString &op, const QString &name, const QVariantList &args,
                                  const QVariant *value) const
{
    if (!m_handle)
        throw OfficeError("The automation object is not assigned.");
    QJsonObject request{{QStringLiteral("op"), op},
                        {QStringLiteral("object"), m_handle->id},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("args"), toJson(args)}};
    if (value)
        request.insert(QStringLiteral("value"), toJson(*value));
    return m_handle->bridge->request(request);
}

AutomationObject AutomationObject::wrap(const QJsonValue &value) const
{
    if (!isObject(value))
        throw OfficeError("The call gave no object.");
    return AutomationObject(m_handle->bridge, value.toObject().value(QStringLiteral("object")).toInt());
}

QVariant AutomationObject::get(const QString &name, const QVariantList &args) const
{
    return send(QStringLiteral("get"), name, args, nullptr).toVariant();
}

AutomationObject AutomationObject::getObject(const QString &name, const QVariantList &args) const
{
    return wrap(send(QStringLiteral("get"), name, args, nullptr));
}

void AutomationObject::put(const QString &name, const QVariantList &args, const QVariant &value) const
{
    send(QStringLiteral("put"), name, args, &value);
}

QVariant AutomationObject::call(const QString &name, const QVariantList &args) const
{
    return send(QStringLiteral("call"), name, args, nullptr).toVariant();
}

AutomationObject AutomationObject::callObject(const QString &name, const QVariantList &args) const
{
    return wrap(send(QStringLiteral("call"), name, args, nullptr));
}

AutomationObject createOleObject(const QString &className)
{
    std::shared_ptr<AutomationBridge> bridge = AutomationBridge::start();
    const QJsonValue value = bridge->request({{QStringLiteral("op"), QStringLiteral("create")},
                                              {QStringLiteral("class"), className}});
    if (!isObject(value))
        throw OfficeError(QStringLiteral("'%1' gave no object.").arg(className).toStdString());
    return AutomationObject(bridge, value.toObject().value(QStringLiteral("object")).toInt());
}

AutomationObject getActiveOleObject(const QString &className)
{
    throw OfficeError(QStringLiteral("Operation unavailable: no running '%1'.").arg(className).toStdString());
}

} // namespace korax::office
