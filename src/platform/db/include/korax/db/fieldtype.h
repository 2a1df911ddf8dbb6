#pragma once

namespace korax::db {

// The type of a field or parameter. Server DATE columns hold a time of day too,
// so they read as DateTime; Date is for values known to carry no time.
enum class FieldType { Unknown, String, Integer, Float, Date, DateTime, Blob };

} // namespace korax::db
