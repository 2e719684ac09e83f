// The database layer's statements and blobs: prepare, bind, execute and fetch over the engine's
// descriptor areas, the buffered cells of a row, and blob reading and writing.

#include "platform/db/database_client.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zv::db {

// ---------------------------------------------------------------------------------------------

namespace detail {

// The list holds a bare pointer and owns nothing, so a client must take itself out through
// removeClient before it is destroyed.
void addClient(Transaction &tr, TransactionClient *client)
{
    tr.impl()->clients.push_back(client);
}

// Takes out every entry equal to the pointer; a client that is not in the list changes nothing.
void removeClient(Transaction &tr, TransactionClient *client)
{
    auto &list = tr.impl()->clients;
    list.erase(std::remove(list.begin(), list.end(), client), list.end());
}

// Only the operation's text changes. The codes and the kind are carried over, so a caller that
// tests for Kind::Locked still sees it after the error is renamed.
DbError withOperation(const DbError &error, const QString &operation)
{
    return DbError(operation, error.engineMessage(), error.gdsCode(), error.sqlCode(), error.kind());
}

namespace {

// RAII for a blob handle: closed after a read, cancelled when a write did not finish.
class BlobHandle {
public:
    BlobHandle() = default;
    // The handle is still set here only when close() was not reached or threw. Cancelling discards
    // a half-written blob, and the status is dropped because a destructor must not throw.
    ~BlobHandle()
    {
        if (m_handle) {
            Status st;
            isc_cancel_blob(st, &m_handle);
        }
    }
    BlobHandle(const BlobHandle &) = delete;
    BlobHandle &operator=(const BlobHandle &) = delete;
    // Yields the address of the raw handle, so the object can be handed straight to the client
    // calls, which fill the handle in or clear it.
    isc_blob_handle *operator&() { return &m_handle; }
    void close(const QString &operation)
    {
        Status st;
        isc_close_blob(st, &m_handle);
        // Throws before the member is reset, so if the engine kept the handle the destructor still
        // cancels it.
        check(st, operation);
        m_handle = 0;
    }
    isc_blob_handle get() const { return m_handle; }

private:
    isc_blob_handle m_handle = 0;
};

// The bytes are copied as they lie in memory. The integer is therefore only a token to pass back
// through toQuad, not a number to compare or calculate with.
ISC_QUAD toQuad(quint64 id)
{
    ISC_QUAD q;
    static_assert(sizeof q == sizeof id);
    std::memcpy(&q, &id, sizeof q);
    return q;
}

quint64 fromQuad(const ISC_QUAD &q)
{
    quint64 id;
    std::memcpy(&id, &q, sizeof id);
    return id;
}

// The descriptor area ends in a variable number of column entries, so it is allocated by size and
// released with std::free rather than delete. calloc leaves every entry zeroed; sqln is the
// capacity, while the engine reports the number it needs in sqld.
std::unique_ptr<XSQLDA, decltype(&std::free)> makeSqlda(int n)
{
    auto *p = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!p)
        throw std::bad_alloc();
    p->version = SQLDA_VERSION1;
    p->sqln = short(n);
    return {p, &std::free};
}

// Turns a CHAR's width in bytes into characters: a width of 30 in UNICODE_FSS is 10 characters.
// Character sets not listed count as one byte per character.
int bytesPerChar(int charset)
{
    switch (charset) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    case 5:            // SJIS_0208
    case 6: return 2;  // EUC_J_0208
    default: return 1;
    }
}

constexpr int kDateBaseJulianDay = 2400001; // ISC_DATE 0 is 17 November 1858

// Creates a blob inside the running transaction, starting one when needed, and returns its id for
// binding to a parameter. Empty input skips the loop and still creates a blob of length zero,
// which is not the same as NULL.
quint64 writeBlobIn(Transaction::Impl &t, const QByteArray &bytes)
{
    const QString operation = QStringLiteral("Cannot write blob");
    isc_db_handle *dbh = t.dbHandle(operation);
    isc_tr_handle *trh = t.started(operation);
    BlobHandle blob;
    ISC_QUAD id{};
    Status st;
    isc_create_blob2(st, dbh, trh, &blob, &id, 0, nullptr);
    t.check(st, operation);
    constexpr qsizetype chunk = 65535; // the largest segment the call takes
    // 150000 bytes go out as segments of 65535, 65535 and 18930. If a segment fails, the exception
    // leaves through BlobHandle, which cancels the unfinished blob.
    for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
        const qsizetype len = std::min(chunk, bytes.size() - pos);
        isc_put_segment(st, &blob, static_cast<unsigned short>(len), bytes.constData() + pos);
        t.check(st, operation);
    }
    // The blob is complete only once it is closed, so the id is handed out after this and not
    // before.
    blob.close(operation);
    return fromQuad(id);
}

} // namespace

QByteArray readBlob(Transaction &tr, quint64 blobId)
{
    const QString operation = QStringLiteral("Cannot read blob");
    Transaction::Impl *t = tr.impl();
    isc_db_handle *dbh = t->dbHandle(operation);
    isc_tr_handle *trh = t->started(operation);
    BlobHandle blob;
    ISC_QUAD id = toQuad(blobId);
    Status st;
    isc_open_blob2(st, dbh, trh, &blob, &id, 0, nullptr);
    t->check(st, operation);

    // Segments are read straight into the result, sized by the length the engine reports (a
    // blob of a photo or a texture is megabytes); it grows should the blob turn out longer.
    QByteArray bytes;
    const char items[] = {isc_info_blob_total_length};
    char info[32];
    // The length is only a hint for the first allocation. A failed or unexpected answer is not an
    // error: expected stays 0 and the loop below grows the buffer chunk by chunk.
    isc_blob_info(st, &blob, sizeof items, items, sizeof info, info);
    qsizetype expected = 0;
    if (!(st[0] == 1 && st[1]) && info[0] == isc_info_blob_total_length) {
        // An info answer is one item byte, a two-byte length, then a value of that many bytes,
        // hence the offsets 1 and 3.
        const short len = short(isc_vax_integer(info + 1, 2));
        expected = std::max<qsizetype>(0, qsizetype(isc_vax_integer(info + 3, len)));
    }
    constexpr qsizetype chunk = 65535;
    bytes.resize(expected > 0 ? expected : chunk);
    qsizetype filled = 0;
    for (;;) {
        // This also happens when the reported length was exact: after 100000 of 100000 bytes the
        // buffer grows once more, because the end is only known from a further call that returns
        // isc_segstr_eof. The surplus is cut off after the loop.
        if (filled == bytes.size())
            bytes.resize(filled + chunk);
        // The call takes its buffer size as an unsigned 16-bit number, so the room offered is
        // capped at one chunk even when much more is free.
        const auto room = static_cast<unsigned short>(std::min(chunk, bytes.size() - filled));
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(st, &blob, &got, room, bytes.data() + filled);
        // isc_segment means the segment was longer than the room given; the next call continues
        // with its remainder. Both results deliver got bytes, so both move the fill position on.
        if (rc == 0 || rc == isc_segment) {
            filled += got;
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        // Throws for an error the status vector describes. The throwStatus after it makes sure
        // that an unexpected return code can never send the loop round again.
        t->check(st, operation);
        throwStatus(st, operation);
    }
    blob.close(operation);
    // An empty blob comes back as a null QByteArray.
    if (filled == 0)
        return QByteArray();
    bytes.resize(filled);
    return bytes;
}

quint64 writeBlob(Transaction &tr, const QByteArray &bytes)
{
    return writeBlobIn(*tr.impl(), bytes);
}

// ---------------------------------------------------------------------------------------------

Statement::Statement(Transaction &tr) : m_impl(std::make_unique<Impl>())
{
    m_impl->tr = tr.impl();
    // The transaction keeps a pointer to the Impl, which stays at the same address on the heap, so
    // that it can free the engine's statement before the connection closes or the transaction goes
    // away.
    m_impl->tr->statements.push_back(m_impl.get());
}

Statement::~Statement()
{
    // The handle is freed first because free() reaches the connection through the transaction
    // pointer; only then is the entry taken out of the list. The pointer is null once the
    // transaction is gone, and then there is no list to leave.
    m_impl->free();
    if (m_impl->tr) {
        auto &list = m_impl->tr->statements;
        list.erase(std::remove(list.begin(), list.end(), m_impl.get()), list.end());
    }
}

bool Statement::prepared() const
{
    return m_impl->handle != 0;
}

QString Statement::sql() const
{
    return m_impl->sql;
}

namespace {

// Describes each output column for readCell and gives it a buffer the engine fetches into. Both
// vectors get their final size before the loop, since the descriptors keep addresses inside
// outVars that a later resize would invalidate.
void setupColumns(Statement::Impl &s)
{
    XSQLDA *out = s.out.get();
    s.outVars.assign(size_t(out->sqld), {});
    s.columns.assign(size_t(out->sqld), {});
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &v = out->sqlvar[i];
        Column &c = s.columns[size_t(i)];
        // The alias is the name a select gives the column, so "PRICE as P" is found as P; for a
        // plain column it is the column's own name.
        c.name = QString::fromUtf8(v.aliasname, v.aliasname_length);
        c.table = QString::fromUtf8(v.relname, v.relname_length);
        // The lowest bit of sqltype only says that the value may be NULL, so it is masked off
        // before types are compared.
        const short type = v.sqltype & ~1;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Fixed-point columns arrive as integers with a negative scale. A NUMERIC(18,4) has
            // sqlscale -4, stored here as scale 4, so a raw 12345 stands for 1.2345.
            if (v.sqlscale < 0) {
                c.type = ColumnType::Scaled;
                c.scale = -v.sqlscale;
            } else {
                c.type = type == SQL_INT64 ? ColumnType::BigInt : ColumnType::Integer;
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            c.type = ColumnType::Double;
            break;
        case SQL_TEXT:
            c.type = ColumnType::Char;
            // The low byte of a text column's subtype is its character set. Number 1 holds raw
            // bytes, which readCell returns as a QByteArray without decoding.
            c.octets = (v.sqlsubtype & 0xFF) == 1;
            c.charLength = v.sqllen / bytesPerChar(v.sqlsubtype & 0xFF);
            break;
        case SQL_VARYING:
            c.type = ColumnType::VarChar;
            c.octets = (v.sqlsubtype & 0xFF) == 1;
            break;
        case SQL_BLOB:
            c.type = v.sqlsubtype == 1 ? ColumnType::TextBlob : ColumnType::BinaryBlob;
            break;
        case SQL_TYPE_DATE:
            c.type = ColumnType::Date;
            break;
        case SQL_TYPE_TIME:
            c.type = ColumnType::Time;
            break;
        case SQL_TIMESTAMP:
            c.type = ColumnType::Timestamp;
            break;
        case SQL_BOOLEAN:
            c.type = ColumnType::Boolean;
            break;
        default:
            c.type = ColumnType::Other;
            break;
        }
        auto &var = s.outVars[size_t(i)];
        // A varying text starts with a two-byte length that sqllen does not count. A VARCHAR
        // described with 30 bytes gets 33: the prefix, the text and one spare byte. Short types
        // still get at least 9.
        const size_t len = size_t(v.sqllen) + (type == SQL_VARYING ? 2 : 0);
        var.data.assign(std::max<size_t>(len, 8) + 1, 0);
        v.sqldata = var.data.data();
        v.sqlind = &var.null;
        // Marks every column as nullable, so the engine reports NULL through sqlind, the one place
        // readCell looks for it.
        v.sqltype = short(type | 1);
    }
}

// Keeps the engine's own description of each parameter beside the live descriptor. Binding a value
// overwrites the descriptor with the value's type, and bindNull and bindValue need the original
// later.
void setupParams(Statement::Impl &s)
{
    XSQLDA *in = s.in.get();
    s.inVars.assign(size_t(in->sqld), {});
    for (int i = 0; i < in->sqld; ++i) {
        XSQLVAR &v = in->sqlvar[i];
        auto &var = s.inVars[size_t(i)];
        var.describedType = short(v.sqltype & ~1);
        var.describedScale = v.sqlscale;
        var.describedSubType = v.sqlsubtype;
        var.describedLen = v.sqllen;
        const size_t len = size_t(v.sqllen) + (var.describedType == SQL_VARYING ? 2 : 0);
        var.data.assign(std::max<size_t>(len, 8) + 1, 0);
        var.null = -1; // unbound parameters are NULL
        v.sqldata = var.data.data();
        v.sqlind = &var.null;
        v.sqltype = short(var.describedType | 1);
    }
}

} // namespace

void Statement::prepare(const QString &sql)
{
    Impl &s = *m_impl;
    // Drops the earlier statement and any open cursor, so one object can be prepared again with
    // different text.
    s.free();
    s.sql = sql;
    const QString operation = QStringLiteral("Cannot prepare %1").arg(s.what());
    if (!s.tr)
        throwNotConnected(operation);
    isc_tr_handle *trh = s.trHandle(operation);
    Status st;
    isc_dsql_allocate_statement(st, s.tr->dbHandle(operation), &s.handle);
    s.check(st, operation);

    // Room for 32 columns covers the usual select in one call. With 40 columns the engine sets
    // sqld to 40, above sqln, and a second area of that size is filled by a describe call below.
    s.out = makeSqlda(32);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(st, trh, &s.handle, 0, text.constData(), SQL_DIALECT_V6, s.out.get());
    if (st[0] == 1 && st[1]) {
        // The attachment is marked dead before free() runs, because free() must not ask an engine
        // that has given the attachment up to drop a statement. free() works with a status of its
        // own, so st still holds the prepare error that check then throws.
        if (isFatal(st) && s.tr && s.tr->db)
            s.tr->db->dead = true;
        s.free();
        s.check(st, operation);
    }
    if (s.out->sqld > s.out->sqln) {
        s.out = makeSqlda(s.out->sqld);
        isc_dsql_describe(st, &s.handle, SQL_DIALECT_V6, s.out.get());
        s.check(st, operation);
    }
    setupColumns(s);

    s.in = makeSqlda(16);
    isc_dsql_describe_bind(st, &s.handle, SQL_DIALECT_V6, s.in.get());
    s.check(st, operation);
    if (s.in->sqld > s.in->sqln) {
        s.in = makeSqlda(s.in->sqld);
        isc_dsql_describe_bind(st, &s.handle, SQL_DIALECT_V6, s.in.get());
        s.check(st, operation);
    }
    setupParams(s);

    const char items[] = {isc_info_sql_stmt_type};
    char info[16];
    isc_dsql_sql_info(st, &s.handle, sizeof items, items, sizeof info, info);
    s.check(st, operation);
    // Without a usable answer the type stays 0, and both isSelect() and isDdl() are then false.
    s.type = 0;
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        s.type = int(isc_vax_integer(info + 3, len));
    }
}

int Statement::paramCount() const
{
    return m_impl->in ? m_impl->in->sqld : 0;
}

namespace {

XSQLVAR &paramVar(Statement::Impl &s, int index)
{
    // Indexes count from 0, but the message counts from 1: a bad index 2 is reported as parameter
    // 3.
    if (!s.in || index < 0 || index >= s.in->sqld)
        throw DbError(QStringLiteral("Cannot bind parameter %1 of %2").arg(index + 1).arg(s.what()),
                      QStringLiteral("no such parameter"), 0, 0, Exception::Kind::Database);
    return s.in->sqlvar[index];
}

// Points a parameter at `bytes` of the given type.
void setParam(Statement::Impl &s, int index, short type, short scale, short subType, const void *bytes, size_t len)
{
    XSQLVAR &v = paramVar(s, index);
    auto &var = s.inVars[size_t(index)];
    // The new buffer may lie at another address, so sqldata has to be set again after every
    // assignment.
    var.data.assign(std::max<size_t>(len, 8) + 1, 0);
    std::memcpy(var.data.data(), bytes, len);
    v.sqldata = var.data.data();
    // The parameter is sent with the type of the value, not of the column, and the engine converts
    // it.
    v.sqltype = short(type | 1);
    v.sqlscale = scale;
    v.sqlsubtype = subType;
    // For varying text, len includes the two-byte prefix: "abc" arrives as 5 bytes and sqllen
    // becomes 3.
    v.sqllen = short(type == SQL_VARYING ? len - 2 : len);
    var.null = 0;
}

bool isTextType(short type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

} // namespace

void Statement::bindNull(int index)
{
    Impl &s = *m_impl;
    XSQLVAR &v = paramVar(s, index);
    auto &var = s.inVars[size_t(index)];
    // An earlier value may have left another type, scale and length in the descriptor, so the
    // described ones are put back before the parameter is marked NULL.
    v.sqltype = short(var.describedType | 1);
    v.sqlscale = var.describedScale;
    v.sqlsubtype = var.describedSubType;
    v.sqllen = var.describedLen;
    const size_t len = size_t(var.describedLen) + (var.describedType == SQL_VARYING ? 2 : 0);
    var.data.assign(std::max<size_t>(len, 8) + 1, 0);
    v.sqldata = var.data.data();
    var.null = -1;
}

void Statement::bindValue(int index, const QVariant &value)
{
    Impl &s = *m_impl;
    // Called only for its range check, which must come before inVars is indexed below.
    paramVar(s, index);
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    const auto &var = s.inVars[size_t(index)];
    if (var.describedType == SQL_BLOB) {
        // Anything but a QByteArray is stored in a blob as its UTF-8 text, numbers included.
        bindBlob(index, value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const ISC_INT64 v = value.toLongLong();
        setParam(s, index, SQL_INT64, 0, 0, &v, sizeof v);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        setParam(s, index, SQL_DOUBLE, 0, 0, &v, sizeof v);
        return;
    }
    case QMetaType::QDate: {
        // 1 January 1970 has the Julian day 2440588 and is sent as 40587.
        const ISC_DATE d = ISC_DATE(value.toDate().toJulianDay() - kDateBaseJulianDay);
        setParam(s, index, SQL_TYPE_DATE, 0, 0, &d, sizeof d);
        return;
    }
    case QMetaType::QTime: {
        // The engine counts time in tenths of a millisecond: 01:00 is 3600000 ms and is sent as
        // 36000000.
        const ISC_TIME t = ISC_TIME(value.toTime().msecsSinceStartOfDay()) * 10;
        setParam(s, index, SQL_TYPE_TIME, 0, 0, &t, sizeof t);
        return;
    }
    case QMetaType::QDateTime: {
        // Date and clock time are taken as the value shows them; no time zone is converted or
        // stored.
        const QDateTime dt = value.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kDateBaseJulianDay);
        ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
        setParam(s, index, SQL_TIMESTAMP, 0, 0, &ts, sizeof ts);
        return;
    }
    default:
        break;
    }
    // Text, in the connection's character set (the engine converts it to the column's type).
    const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    // The limit counts UTF-8 bytes, not characters: of a letter that takes two bytes, 16382 fit
    // and 16383 do not.
    if (bytes.size() > 32765)
        throw DbError(QStringLiteral("Cannot bind parameter %1 of %2").arg(index + 1).arg(s.what()),
                      QStringLiteral("text too long"), 0, 0, Exception::Kind::Database);
    std::vector<char> buf(size_t(bytes.size()) + 2);
    const unsigned short len = static_cast<unsigned short>(bytes.size());
    std::memcpy(buf.data(), &len, 2);
    std::memcpy(buf.data() + 2, bytes.constData(), size_t(bytes.size()));
    // For a text parameter the subtype names its character set and is kept. For other types it
    // means something else, so 0 is sent.
    const short subType = isTextType(var.describedType) ? var.describedSubType : 0;
    setParam(s, index, SQL_VARYING, 0, subType, buf.data(), buf.size());
}

void Statement::bindScaled(int index, qint64 raw, int scale)
{
    // The value travels as an integer with a negative scale and never passes through a double: raw
    // 12345 with scale 4 is exactly 1.2345.
    const ISC_INT64 v = raw;
    setParam(*m_impl, index, SQL_INT64, short(-scale), 0, &v, sizeof v);
}

void Statement::bindBlob(int index, const QByteArray &bytes)
{
    // A bad index is refused here, before a blob has been written that nothing would refer to.
    paramVar(*m_impl, index);
    if (!m_impl->tr)
        throwNotConnected(QStringLiteral("Cannot write blob"));
    bindBlobId(index, writeBlobIn(*m_impl->tr, bytes));
}

void Statement::bindBlobId(int index, quint64 blobId)
{
    // Only the eight-byte id is bound; the blob's contents are already with the engine.
    const ISC_QUAD q = toQuad(blobId);
    setParam(*m_impl, index, SQL_BLOB, 0, m_impl->inVars[size_t(index)].describedSubType, &q, sizeof q);
}

void Statement::execute()
{
    Impl &s = *m_impl;
    const QString operation = QStringLiteral("Cannot execute %1").arg(s.what());
    if (!s.handle)
        throw DbError(operation, QStringLiteral("the statement is not prepared"), 0, 0, Exception::Kind::Database);
    // A select that is still open must be closed before its statement can run again; this also
    // drops a returned row nobody fetched.
    closeCursor();
    isc_tr_handle *trh = s.trHandle(operation);
    XSQLDA *in = s.in && s.in->sqld > 0 ? s.in.get() : nullptr;
    Status st;
    if (isSelect()) {
        isc_dsql_execute(st, trh, &s.handle, SQL_DIALECT_V6, in);
        s.check(st, operation);
        s.cursorOpen = true;
    } else if (s.out && s.out->sqld > 0) {
        isc_dsql_execute2(st, trh, &s.handle, SQL_DIALECT_V6, in, s.out.get());
        s.check(st, operation);
        s.singletonPending = true;
    } else {
        isc_dsql_execute(st, trh, &s.handle, SQL_DIALECT_V6, in);
        s.check(st, operation);
    }
}

bool Statement::isSelect() const
{
    return m_impl->type == isc_info_sql_stmt_select || m_impl->type == isc_info_sql_stmt_select_for_upd;
}

bool Statement::isDdl() const
{
    return m_impl->type == isc_info_sql_stmt_ddl;
}

const std::vector<Column> &Statement::columns() const
{
    return m_impl->columns;
}

namespace {

QString decodeText(const Column &c, const char *data, size_t len)
{
    QString text = QString::fromUtf8(data, qsizetype(len));
    // The engine pads a CHAR of a multi-byte character set to its width in bytes; the value is
    // the declared number of characters.
    if (c.type == ColumnType::Char && c.charLength > 0 && text.size() > c.charLength) {
        qsizetype end = text.size();
        // Only padding beyond the declared width goes. A CHAR(3) in UNICODE_FSS arrives as 9
        // bytes: "abc" and six spaces become "abc", while "ab" keeps one trailing space.
        while (end > c.charLength && text[end - 1] == u' ')
            --end;
        text.truncate(end);
    }
    return text;
}

void readCell(const Statement::Impl &s, int i, Cell &cell)
{
    const XSQLVAR &v = s.out->sqlvar[i];
    const Column &c = s.columns[size_t(i)];
    // The caller may pass the same row again, so the previous value and blob id are cleared before
    // a NULL returns early.
    cell = Cell{};
    if (*v.sqlind < 0)
        return;
    cell.null = false;
    const char *d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, d, sizeof x);
        // A scaled column keeps its raw integer as qint64, and the scale stays in the Column:
        // 12.50 in a NUMERIC(4,2) is 1250.
        cell.value = c.type == ColumnType::Scaled ? QVariant(qint64(x)) : QVariant(int(x));
        break;
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, d, sizeof x);
        cell.value = c.type == ColumnType::Scaled ? QVariant(qint64(x)) : QVariant(int(x));
        break;
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, d, sizeof x);
        cell.value = qint64(x);
        break;
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, d, sizeof x);
        cell.value = double(x);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, d, sizeof x);
        cell.value = x;
        break;
    }
    case SQL_TEXT:
        if (c.octets)
            cell.value = QByteArray(d, v.sqllen);
        else
            cell.value = decodeText(c, d, size_t(v.sqllen));
        break;
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, d, 2);
        if (c.octets)
            cell.value = QByteArray(d + 2, len);
        else
            cell.value = decodeText(c, d + 2, len);
        break;
    }
    case SQL_BLOB: {
        ISC_QUAD q;
        std::memcpy(&q, d, sizeof q);
        // A row carries only the blob's id; the contents are read by readBlob when someone asks
        // for them.
        cell.blobId = fromQuad(q);
        break;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, d, sizeof x);
        cell.value = QDate::fromJulianDay(qint64(x) + kDateBaseJulianDay);
        break;
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, d, sizeof x);
        // The division drops the tenths of a millisecond, which QTime cannot hold.
        cell.value = QTime::fromMSecsSinceStartOfDay(int(x / 10));
        break;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, d, sizeof x);
        cell.value = QDateTime(QDate::fromJulianDay(qint64(x.timestamp_date) + kDateBaseJulianDay),
                               QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / 10)));
        break;
    }
    case SQL_BOOLEAN: {
        FB_BOOLEAN x;
        std::memcpy(&x, d, sizeof x);
        cell.value = x != FB_FALSE;
        break;
    }
    default:
        // A type not handled above reads as NULL instead of failing the whole row.
        cell.null = true;
        break;
    }
}

} // namespace

bool Statement::fetch(std::vector<Cell> &row)
{
    Impl &s = *m_impl;
    // The row is already in the output buffers from execute(), so the engine is not asked. The
    // next call finds no open cursor and returns false.
    if (s.singletonPending) {
        s.singletonPending = false;
    } else {
        if (!s.cursorOpen)
            return false;
        Status st;
        const ISC_STATUS rc = isc_dsql_fetch(st, &s.handle, SQL_DIALECT_V6, s.out.get());
        // 100 is the engine's code for no more rows. Closing the cursor at once makes further
        // calls return false without reaching the engine.
        if (rc == 100) {
            closeCursor();
            return false;
        }
        if (rc != 0)
        {
            s.check(st, QStringLiteral("Cannot fetch from %1").arg(s.what()));
            throwStatus(st, QStringLiteral("Cannot fetch from %1").arg(s.what()));
        }
    }
    row.resize(s.columns.size());
    for (int i = 0; i < int(s.columns.size()); ++i)
        readCell(s, i, row[size_t(i)]);
    return true;
}

void Statement::closeCursor()
{
    Impl &s = *m_impl;
    s.singletonPending = false;
    if (!s.cursorOpen)
        return;
    // DSQL_close ends only the cursor and keeps the prepared statement for another execute(),
    // unlike DSQL_drop in free(). The status is not looked at, and the flag is already cleared, so
    // the close is never tried twice.
    s.cursorOpen = false;
    Status st;
    isc_dsql_free_statement(st, &s.handle, DSQL_close);
}

int Statement::rowsAffected() const
{
    Impl &s = *m_impl;
    if (!s.handle)
        return 0;
    const char items[] = {isc_info_sql_records};
    char info[64];
    Status st;
    isc_dsql_sql_info(st, &s.handle, sizeof items, items, sizeof info, info);
    check(st, QStringLiteral("Cannot count rows of %1").arg(s.what()));
    if (info[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // Skips the item byte and two-byte length of the enclosing block. Inside it, entries follow
    // one another as item, two-byte length and count, up to isc_info_end.
    const char *p = info + 3;
    const char *end = info + sizeof info;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const ISC_LONG count = isc_vax_integer(p, len);
        p += len;
        // Inserts, updates and deletes are added up, while the count of rows merely read is left
        // out: an update that reads and changes 3 rows gives 3.
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            total += int(count);
    }
    return total;
}

void Statement::release()
{
    // The object stays registered with its transaction and keeps its text, but it must be prepared
    // again before execute() accepts it.
    m_impl->free();
}

} // namespace detail

} // namespace zv::db
