/*
 * Re-sorts a grid's query by rewriting its SQL text and running it again. The click handler joins
 * the statement's lines, saves the parameters, has the text cut into head, filter and ordering and
 * rebuilt with the new ordering, then restores the parameters and reopens the query. The sort
 * direction is kept nowhere but in the statement itself, as a comment after the column name. If
 * any of this throws a standard exception, the saved lines and parameters go back in.
 */
#include "titleordering.h"

#include "searchstatement.h"

#include "abort.h"
#include "datagrid.h"
#include "messagebox.h"
#include "scopedcursor.h"

#include <korax/db/param.h>
#include <korax/db/query.h>

#include <vector>

namespace korax::lookup {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString withoutFinalLineBreak(const QString &text)
{
    return text.endsWith(kLineBreak) ? text.chopped(kLineBreak.size()) : text;
}

// Positions counted from 0; -1 when absent.
QString slice(const QString &text, qsizetype from, qsizetype length)
{
    // mid() takes a negative length as "up to the end", so lengths of zero or less must be caught
    // here.
    if (from >= text.size() || length <= 0)
        return QString();
    return text.mid(from, length);
}

} // namespace

QString orderedByColumn(const QString &text, const QString &fieldName)
{
    // Only a to z change case, so positions in the lower-cased copy are the text's own.
    const QString lower = asciiLower(text);
    const qsizetype w = lower.indexOf(QLatin1String("where"));
    const qsizetype o = lower.indexOf(QLatin1String("order by"));

    // The keyword and the one character after it are skipped.
    QString head = text;
    QString filter;
    if (w >= 0 && o < 0) {
        filter = withoutFinalLineBreak(slice(text, w + 6, text.size()));
        head = text.left(w);
    } else if (w < 0 && o >= 0) {
        head = text.left(o);
    } else if (w >= 0 && o >= 0) {
        // For "select * from T", "where A = 1", "order by B", each ended by CR LF, w is 17 and o
        // is 30: seven characters from 23 on, "A = 1" and its line break, which the trim below
        // removes.
        filter = slice(text, w + 6, o - (w + 6));
        head = text.left(w);
    }

    QString statement = head;
    if (!filter.isEmpty())
        statement += QStringLiteral(" where ") + trimControls(filter);
    const QString quoted = quotedName(fieldName);
    // The match includes the direction comment and is case-sensitive, so it recognises the
    // ordering this function writes. Repeated clicks on one column thus give ascending,
    // descending, ascending; an ordering without the comment counts as not ascending.
    const bool ascendingNow = text.contains(QStringLiteral(" order by ") + quoted + kAscendingOrder);
    statement += QStringLiteral(" order by ") + quoted
                 + (ascendingNow ? kDescendingOrder : kAscendingOrder);
    return statement;
}

} // namespace korax::lookup

namespace {

// A parameter's name, type and value, put back after the statement changed.
struct SavedParam
{
    QString name;
    korax::db::FieldType type;
    QVariant value;
};

// Copies names, types and values out, so the result does not depend on the query's own list once
// the statement is replaced.
std::vector<SavedParam> saveParams(korax::db::Query &query)
{
    std::vector<SavedParam> saved;
    for (int i = 0; i < query.paramCount(); ++i) {
        const korax::db::Param &param = query.params().at(i);
        saved.push_back({param.name(), param.dataType(), param.value()});
    }
    return saved;
}

void restoreParams(korax::db::Query &query, const std::vector<SavedParam> &saved)
{
    using korax::db::FieldType;
    for (const SavedParam &s : saved) {
        // Matched by name, not position; a parameter the new statement lacks is skipped.
        korax::db::Param *param = query.params().findParam(s.name);
        if (!param)
            continue;
        // Converting a null would give 0 or an empty text, so null is put back as null.
        if (!s.value.isValid() || s.value.isNull()) {
            param->clear();
            continue;
        }
        switch (s.type) {
        case FieldType::Integer:
            param->setAsInteger(s.value.toLongLong());
            break;
        case FieldType::Float:
            param->setAsFloat(s.value.toDouble());
            break;
        case FieldType::Date:
            param->setAsDate(s.value.toDouble());
            break;
        case FieldType::DateTime:
            param->setAsDateTime(s.value.toDouble());
            break;
        default:
            param->setAsString(s.value.toString());
            break;
        }
    }
}

} // namespace

void OrdenarPorColuna(korax::ui::DataGrid *Grid, const korax::ui::DataGridColumn &Column)
{
    const korax::ui::ScopedCursor cursor(korax::ui::CursorKind::DatabaseWait);
    // The cast gives null for a missing dataset as well as for one that is not a query, so one
    // test covers both.
    auto *query = qobject_cast<korax::db::Query *>(Grid ? Grid->dataSet() : nullptr);
    if (!query)
        return;

    const QStringList previous = query->sql();
    QString text;
    for (const QString &line : previous)
        text += line + QStringLiteral("\r\n");
    const std::vector<SavedParam> params = saveParams(*query);

    try {
        // Declared inside the try, so it is destroyed before the handler below shows its message.
        const korax::db::ControlsDisabled quiet(*query);
        query->setSql({korax::lookup::orderedByColumn(text, Column.fieldName())});
        restoreParams(*query, params);
        query->close();
        query->open();
    } catch (const std::exception &) {
        korax::ui::messageDlg(QStringLiteral("Erro no filtro!"), korax::ui::MessageDialogType::Error,
                              korax::ui::MessageButtons::Ok);
        // Same order as above: statement first, then the values its parameters take, then close
        // and open.
        query->setSql(previous);
        restoreParams(*query, params);
        query->close();
        // A failure here goes on to the exception event.
        query->open();
        korax::ui::abortSilently();
    }
}
