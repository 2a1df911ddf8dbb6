#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include <functional>
#include <vector>

class GalleryModule;

// A scenario's own arguments: options with a value ("--statement SQL") and flags
// ("--multi"). Whatever the scenario did not ask for is a usage error.
class ScenarioArguments
{
public:
    explicit ScenarioArguments(QStringList arguments);

    // The value after `name`, or `fallback` when the option is absent.
    QString value(const QString &name, const QString &fallback = {});
    // An integer value; a value that is not one is a usage error.
    int integer(const QString &name, int fallback);
    bool flag(const QString &name);
    // Throws UsageError naming the first argument no call above consumed.
    void checkAllUsed() const;

private:
    void checkOnce(const QString &name, qsizetype from) const;

    QStringList m_arguments;
    std::vector<bool> m_used;
};

struct ScenarioContext
{
    GalleryModule &module;
    ScenarioArguments &arguments;
    // The scenario's result, one value per line.
    QTextStream &out;
};

// One shared window of the module, opened the way a window of the host would open it.
struct Scenario
{
    QString name;
    QString synopsis;     // the arguments after the name, for the usage text
    QString description;  // one line
    // Returns the tool's exit code; throws UsageError for bad arguments.
    std::function<int(ScenarioContext &)> run;
};

using ScenarioList = std::vector<Scenario>;

// A chosen value as the caller's edit would show it; "(null)" for none.
QString shownValue(const QVariant &value);
