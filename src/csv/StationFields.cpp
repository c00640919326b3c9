/*
 * Builds the station table's field list on the first call and hands every caller that same list,
 * so its order and default values stay the same wherever the fields are read or written.
 */
#include "csv/StationFields.h"

const QVector<FieldDef> &stationFields()
{
    // A function-local static set by a lambda run once: C++ runs this only on the first call, even
    // across threads.
    static const QVector<FieldDef> fields = [] {
        // Fields given no default get an empty QVariant: all Text fields and the Counter field.
        const auto field = [](const char *name, FieldKind kind, QVariant defaultValue = {}) {
            return FieldDef{QString::fromLatin1(name), kind, std::move(defaultValue)};
        };
        return QVector<FieldDef>{
            field("Frequency", FieldKind::Text),        field("Callsign", FieldKind::Text),
            field("DBA_Name", FieldKind::Text),         field("City", FieldKind::Text),
            field("County", FieldKind::Text),           field("State", FieldKind::Text),
            field("Latitude", FieldKind::Text),         field("Longitude", FieldKind::Text),
            field("Radio_Stat", FieldKind::Text),       field("Class_Stat", FieldKind::Text),
            field("Priority", FieldKind::YesNo, false), field("Lockout", FieldKind::YesNo, false),
            field("Delay", FieldKind::YesNo, false),    field("Mode", FieldKind::SmallInt, 0),
            field("Channel", FieldKind::Counter),       field("PLTone", FieldKind::Text),
            field("Spare1", FieldKind::Text),           field("Spare2", FieldKind::Text),
            field("Spare3", FieldKind::YesNo, false),   field("Spare4", FieldKind::YesNo, false),
            field("Spare5", FieldKind::SmallInt, 0),    field("Spare6", FieldKind::SmallInt, 0)};
    }();
    // A reference to the static, valid until the program ends.
    return fields;
}
