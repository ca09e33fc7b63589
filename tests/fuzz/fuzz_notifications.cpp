// Arbitrary bytes as one TX notification of a logged-in link. Nothing may
// crash, and a line the link rejects may change no published state other
// than the status text. A violation aborts with a description.

#include "link/BleManager.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

const QUuid kId{QStringLiteral("{6A1F0D2E-93B4-4C55-8E77-0123456789AB}")};

// The published state of the link at one moment, copied so that it can be compared after the link
// has moved on. A field added here is checked only if changes() compares it too.
struct Snapshot
{
    BleConnectionState state;
    QString status;
    QList<bool> relays;
    QList<float> pressures;
    QList<float> voltages;
    bool adsOk;
    QList<SensorCal> calibrations;
    HoldState hold;
    int calSaved;
    QList<ScannedDevice> scanned;
    QString deviceId;

    explicit Snapshot(const BleManager &l)
        : state(l.connectionState())
        , status(l.statusMessage())
        , relays(l.relayStates())
        , pressures(l.pressures())
        , voltages(l.voltages())
        , adsOk(l.adsOk())
        , calibrations(l.calibrations())
        , hold(l.holdState())
        , calSaved(l.calSavedCounter())
        , scanned(l.scannedDevices())
        , deviceId(l.connectedDeviceId())
    {}
};

// Bitwise, so a NaN equals itself.
bool same(float a, float b)
{
    // The sign of zero counts as well: -0.0 and 0.0 differ here, although == calls them equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const QList<float> &a, const QList<float> &b)
{
    // Sizes come first, as the loop indexes both lists by the length of a.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i]))
            return false;
    }
    return true;
}

bool same(const SensorCal &a, const SensorCal &b)
{
    return same(a.zeroV, b.zeroV) && same(a.psiPerV, b.psiPerV);
}

bool same(const HoldState &a, const HoldState &b)
{
    // Compared member by member, because the two pressures need the bitwise comparison.
    return a.active == b.active && a.error == b.error && same(a.frontPsi, b.frontPsi) && same(a.rearPsi, b.rearPsi);
}

// Names the fields that differ. The strings must match those put into the allowed set by the fuzz
// target, or a permitted change is reported as a violation.
std::set<std::string> changes(const Snapshot &a, const Snapshot &b)
{
    std::set<std::string> changed;
    if (a.state != b.state)
        changed.insert("connectionState");
    if (a.status != b.status)
        changed.insert("statusMessage");
    if (a.relays != b.relays)
        changed.insert("relayStates");
    if (!same(a.pressures, b.pressures))
        changed.insert("pressures");
    if (!same(a.voltages, b.voltages))
        changed.insert("voltages");
    if (a.adsOk != b.adsOk)
        changed.insert("adsOk");
    // Takes three entries from both lists, so calibrations() has to hold at least that many. The
    // set keeps the name once, however many of them differ.
    for (int i = 0; i < 3; ++i) {
        if (!same(a.calibrations[i], b.calibrations[i]))
            changed.insert("calibrations");
    }
    if (!same(a.hold, b.hold))
        changed.insert("holdState");
    if (a.calSaved != b.calSaved)
        changed.insert("calSavedCounter");
    if (a.scanned != b.scanned)
        changed.insert("scannedDevices");
    if (a.deviceId != b.deviceId)
        changed.insert("connectedDeviceId");
    return changed;
}

[[noreturn]] void fail(const char *what, const QString &line)
{
    // The temporary from toUtf8() lives until the call has returned, so the pointer into it stays
    // valid.
    std::fprintf(stderr, "violation: %s for line \"%s\"\n", what, line.toUtf8().constData());
    std::abort();
}

// An independent reading of the rules, to tell accepted from rejected lines.
std::optional<QString> decodeUtf8(const uint8_t *d, size_t n)
{
    QList<char32_t> points;
    size_t i = 0;
    while (i < n) {
        // The lead byte gives the length and the top bits. C3 A9 starts with 3, and the second
        // byte adds 0x29 below it: (3 << 6) | 0x29 is 0xE9.
        const uint8_t c = d[i];
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            points.append(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead, or a byte from F8 up.
            return std::nullopt;
        }
        // Has to come before the loop, which would otherwise read past the end of a sequence cut
        // short.
        if (i + len > n)
            return std::nullopt;
        for (size_t k = 1; k < len; ++k) {
            if ((d[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (d[i + k] & 0x3F);
        }
        // The smallest code point that needs this length. C0 AF decodes to 0x2F, below 0x80, and
        // is refused as overlong; ED A0 80 gives 0xD800 and is refused as a surrogate.
        const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        points.append(cp);
        i += len;
    }
    // Built by hand: the Qt decoders drop a leading byte-order mark.
    QString text;
    for (char32_t point : points) {
        if (QChar::requiresSurrogates(point)) {
            text.append(QChar(QChar::highSurrogate(point)));
            text.append(QChar(QChar::lowSurrogate(point)));
        } else {
            text.append(QChar(char16_t(point)));
        }
    }
    return text;
}

// Gives the numbers between the commas, or nothing if one piece is not wholly a number. Empty
// pieces are skipped, so "1,,2" is two values and an empty text is an empty list; callers have to
// check the count.
std::optional<QList<float>> referenceFloats(const QString &text)
{
    QList<float> values;
    static const QRegularExpression edgeSpaces(QStringLiteral("^[\\t\\p{Zs}]+|[\\t\\p{Zs}]+$"));
    for (QString piece : text.split(u',', Qt::SkipEmptyParts)) {
        piece.remove(edgeSpaces);
        const std::string s = piece.toStdString();
        // strtof() skips leading white space by itself, so a newline that the trimming left must
        // be refused here. The sizes differ when a piece holds a character beyond ASCII, which
        // takes more bytes in UTF-8 than units in UTF-16.
        if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s.size() != size_t(piece.size()))
            return std::nullopt;
        char *end = nullptr;
        const float v = std::strtof(s.c_str(), &end); // the process stays in the C locale
        // The whole piece must be consumed: "1.5x" stops at the x, and an embedded zero byte stops
        // it early too. Whatever strtof() takes passes, so "inf" and "nan" are numbers, and "1e99"
        // becomes infinity.
        if (end != s.c_str() + s.size())
            return std::nullopt;
        values.append(v);
    }
    return values;
}

// A logged-in link with its own clock and radio. The order of the members matters: the central
// takes the clock, the link takes both, and they are destroyed in reverse.
struct Rig
{
    VirtualClock clock;
    SimulatedCentral central{clock};
    BleManager link{central, clock};
    SimulatedPeripheral *controller = central.addPeripheral(kId, QStringLiteral("Zarvek Air Ride F"), -50,
                                                            {SimulatedCentral::kServiceUuid}, true);

    void line(const QByteArray &bytes)
    {
        controller->notify(bytes);
        // Moves the clock by the time a notification takes, so the line has arrived when this
        // returns.
        clock.advance(central.latencies().notification.count());
    }

    Rig()
    {
        link.connect(controller->id(), QStringLiteral("4962"));
        const SimulatedLatencies &radio = central.latencies();
        // First the connection and subscription, then the login delay; only after both is the
        // controller's AUTH_OK an answer to a login.
        clock.advance((radio.connect + radio.serviceDiscovery + radio.write + radio.notification).count());
        clock.advance(BleManager::kLoginDelay.count());
        // Gives the state known values, such as pressures 1, 2 and 3, so a line that wrongly
        // clears or overwrites them shows up. "status" comes last and is the status text the first
        // snapshot holds.
        for (const char *l : {"AUTH_OK", "P:1,2,3", "V:0.5,1,1.5", "R:1010", "H:1,60,50", "CAL:0:0.4,30", "status"})
            line(l);
        // Without this check a failed login would leave every input tested against a link in the
        // wrong state.
        if (link.connectionState() != BleConnectionState::authenticated)
            fail("set-up did not log in", QString());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built anew for each input, so nothing carries over and a violation can be repeated from its
    // input alone.
    Rig rig;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Taken after the login, so the line under test is all that happens between the two snapshots.
    const Snapshot before(rig.link);
    rig.line(bytes);
    const Snapshot after(rig.link);
    const std::set<std::string> changed = changes(before, after);

    // A leading byte-order mark is a character of the line like any other.
    const std::optional<QString> text = decodeUtf8(data, size);
    if (!text) {
        // Such a line may not even become the status text.
        if (!changed.empty())
            fail("invalid UTF-8 changed state", QString::fromLatin1(bytes));
        return 0;
    }
    const QString line = text->trimmed();

    // What the line may change, and the values it must leave.
    std::set<std::string> allowed;
    auto require = [&](bool ok, const char *what) {
        if (!ok)
            fail(what, line);
    };
    // P: and V: lines are the ones that may not touch the status text. If malformed, like "P:1,2"
    // with two values, they leave the allowed set empty, and any change is a violation.
    if (line.startsWith(u"P:")) {
        const QString rest = line.mid(2);
        const auto values = referenceFloats(rest);
        if (rest == u"ERR") {
            allowed = {"adsOk"};
            require(!after.adsOk, "P:ERR left adsOk on");
        } else if (values && values->size() == 3) {
            allowed = {"pressures", "adsOk"};
            require(same(after.pressures, *values) && after.adsOk, "pressures differ from the line");
        }
    } else if (line.startsWith(u"V:")) {
        const auto values = referenceFloats(line.mid(2));
        if (values && values->size() == 3) {
            allowed = {"voltages"};
            require(same(after.voltages, *values), "voltages differ from the line");
        }
    } else {
        // All other lines become the status text, also a known command with bad arguments; the
        // branches below only add to what may change.
        allowed = {"statusMessage"};
        require(after.status == line, "status text is not the line");
        if (line == u"AUTH_OK" || line == u"MASTER_AUTH_OK" || line == u"AUTH_FAIL" || line == u"MASTER_AUTH_FAIL") {
            allowed.insert("connectionState");
        } else if (line.startsWith(u"R:") && line.toUcs4().size() >= 6) {
            allowed.insert("relayStates");
        } else if (line.startsWith(u"CAL:")) {
            const QStringList pieces = line.mid(4).split(u':', Qt::SkipEmptyParts);
            // Digits alone, whole: "$" would also match before a final newline,
            // and toLongLong() takes spaces around the number.
            static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
            bool ok = false;
            // ok stays false unless the digits were converted, and a number too large for 64 bits
            // clears it as well.
            const qlonglong index = pieces.size() == 2 && integer.match(pieces[0]).hasMatch()
                                        ? pieces[0].toLongLong(&ok)
                                        : -1;
            const auto values = pieces.size() == 2 ? referenceFloats(pieces[1]) : std::nullopt;
            // The range check also guards the index into the calibrations below. "CAL:0:0.4,30"
            // gives index 0 and the values 0.4 and 30.
            if (ok && index >= 0 && index <= 2 && values && values->size() == 2) {
                allowed.insert("calibrations");
                require(same(after.calibrations[index], SensorCal{values->at(0), values->at(1)}),
                        "calibration differs from the line");
            }
        } else if (line == u"CAL_SAVED") {
            allowed.insert("calSavedCounter");
            require(after.calSaved == before.calSaved + 1, "counter did not count");
        } else if (line.startsWith(u"H:")) {
            const QString rest = line.mid(2);
            // For "H:1,60,50" the part after "1," is "60,50", two values. One value or three
            // leaves the hold state as it was.
            const auto values = rest.startsWith(u"1,") ? referenceFloats(rest.mid(2)) : std::nullopt;
            if (rest == u"0" || rest == u"E" || (values && values->size() == 2))
                allowed.insert("holdState");
        }
    }
    // Allowed means may, not must: a line that repeats the current values changes nothing and
    // passes.
    for (const std::string &name : changed) {
        if (!allowed.count(name))
            fail(("changed " + name).c_str(), line);
    }
    return 0;
}
