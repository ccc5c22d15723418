// ProviderProtocol: how a client data set talks to a named provider of a server
// object. Both sides are automation calls on the server object (in process or
// through the network daemon), so this header only fixes method names and the
// shapes of their arguments and answers.
//
//   "ProviderFetch"(ProviderName, PacketSize, Cursor, Param) -> packet
//       Cursor 0 opens the provider with Param: Empty, or an array
//       [where text, order text] (the data request parameter). A later call passes
//       the cursor of the previous answer and receives the next packet.
//       packet = array [0..3]:
//         [0] cursor for the next call (Int64; 0 when no rows remain)
//         [1] field definitions, 2D array, one row per field:
//             (name, type name, size, display label)   -- type names below
//         [2] rows, 2D array (rowCount x fieldCount), Empty when no rows
//         [3] total record count when known, else -1
//   "ProviderClose"(ProviderName, Cursor)           -> Empty; drops an open cursor
//   "ProviderRecordCount"(ProviderName, Param)      -> Int64
//   "ProviderApply"(ProviderName, Delta, MaxErrors) -> array [errorCount, errors]
//       Delta: 2D array, one row per change: (kind, field names array,
//              old values array, new values array) with kind "I", "U" or "D".
//       errors: 2D array, one row per failed change: (delta row index, message).
//       With MaxErrors -1 every error is reported and good changes still apply;
//       otherwise the apply stops after MaxErrors + 1 errors.
#pragma once

namespace kv::provider {

inline constexpr const char* FetchMethod = "ProviderFetch";
inline constexpr const char* CloseMethod = "ProviderClose";
inline constexpr const char* RecordCountMethod = "ProviderRecordCount";
inline constexpr const char* ApplyMethod = "ProviderApply";

// Field type names in a packet's field definitions.
inline constexpr const char* TypeString = "String";
inline constexpr const char* TypeInteger = "Integer";
inline constexpr const char* TypeLargeInt = "LargeInt";
inline constexpr const char* TypeFloat = "Float";
inline constexpr const char* TypeCurrency = "Currency";
inline constexpr const char* TypeBCD = "BCD";
inline constexpr const char* TypeBoolean = "Boolean";
inline constexpr const char* TypeDate = "Date";
inline constexpr const char* TypeDateTime = "DateTime";
inline constexpr const char* TypeMemo = "Memo";
inline constexpr const char* TypeBlob = "Blob";
inline constexpr const char* TypeBytes = "Bytes";

} // namespace kv::provider
