/*
 * Pins down the JSON form of saved devices and their presets: what the reader accepts, what the
 * writer leaves out, and how whole lists behave. Most tests are data driven: a method ending in
 * _data fills rows, and the method of the same name fetches and checks one row at a time.
 * Single-object rows pass through parse() to become a QJsonValue, while the list tests give raw
 * bytes to decodeList. Writing tests start from sample(), change a few fields, encode, and compare
 * the decoded result with the record they began with.
 */
#include "model/RecordJson.h"

#include "StrictWarnings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Malformed text gives an empty array, and at(0) then returns an Undefined value instead of
// reporting a parse error. A row that expects failure must therefore be well-formed JSON, or it
// passes without testing the intended rule.
QJsonValue parse(const QByteArray &json)
{
    // Wrapped so scalars and objects parse alike.
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

// The default for device(). deviceReading compares against these exact values whenever a row
// expects one preset, so the two must change together.
const QByteArray kPresets = R"([{"id":0,"name":"A","frontPsi":65,"rearPsi":52.5}])";

// Joins text, not JSON values, so extra must be bare members such as "savedPin":null, with no
// braces and no leading comma. The presets text goes in verbatim, which lets a row put an object
// or a broken preset where the array belongs.
QByteArray device(const QByteArray &extra, const QByteArray &presets = kPresets)
{
    // Keep the id first: deviceReading recognises rows built here by the opening {"id":"ID-1" and
    // checks the name and car name only for those.
    QByteArray json = R"({"id":"ID-1","name":"Zarvek Air Ride","carName":"AUTO","presets":)" + presets;
    if (!extra.isEmpty())
        json += "," + extra;
    return json + "}";
}

// Passes no PIN, so savedPin starts out unset. The presets are those newlyPaired fills in, four of
// them, which is why index 3 can be used below.
SavedDevice sample()
{
    SavedDevice d = SavedDevice::newlyPaired(u"6E1C1F5A-0000-4000-8000-00000000ABCD"_s, u"Zarvek Air Ride 7"_s, {});
    // The accented letter sends text outside ASCII through each encode and decode that uses this
    // record.
    d.carName = u"Kék Golf"_s;
    return d;
}

} // namespace

class tst_RecordJson : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row.
    void init() { failOnAnyWarning(); }

    // Rows that expect failure still carry p, because each column needs a value; presetReading
    // ignores it when ok is false.
    void presetReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<PressurePreset>("expected");
        // Both pressures are exact in binary, so the comparison with the parsed floats needs no
        // tolerance.
        const PressurePreset p{2, u"Parkoló"_s, 45.5f, 40.0f};
        QTest::newRow("all keys") << R"({"id":2,"name":"Parkoló","frontPsi":45.5,"rearPsi":40})"_ba << true << p;
        QTest::newRow("key order free, extra keys ignored")
            << R"({"x":[1],"rearPsi":40.0,"frontPsi":45.5,"name":"Parkoló","id":2})"_ba << true << p;
        // JSON has one number type, so 2.0 and 2 are the same id: what counts is the value, not
        // the spelling.
        QTest::newRow("id in fractional notation")
            << R"({"id":2.0,"name":"Parkoló","frontPsi":45.5,"rearPsi":40})"_ba << true << p;
        // Refused, not rounded to 2 or 3.
        QTest::newRow("id with a fraction") << R"({"id":2.5,"name":"x","frontPsi":1,"rearPsi":1})"_ba << false << p;
        QTest::newRow("id as string") << R"({"id":"2","name":"x","frontPsi":1,"rearPsi":1})"_ba << false << p;
        // 30000000000 is a whole number but above 2147483647, the largest 32-bit int, so it has to
        // fail instead of wrapping to another id.
        QTest::newRow("id past int") << R"({"id":3e10,"name":"x","frontPsi":1,"rearPsi":1})"_ba << false << p;
        QTest::newRow("id missing") << R"({"name":"x","frontPsi":1,"rearPsi":1})"_ba << false << p;
        QTest::newRow("name missing") << R"({"id":2,"frontPsi":1,"rearPsi":1})"_ba << false << p;
        QTest::newRow("name null") << R"({"id":2,"name":null,"frontPsi":1,"rearPsi":1})"_ba << false << p;
        QTest::newRow("name a number") << R"({"id":2,"name":5,"frontPsi":1,"rearPsi":1})"_ba << false << p;
        QTest::newRow("frontPsi missing") << R"({"id":2,"name":"x","rearPsi":1})"_ba << false << p;
        QTest::newRow("rearPsi missing") << R"({"id":2,"name":"x","frontPsi":1})"_ba << false << p;
        QTest::newRow("frontPsi as string") << R"({"id":2,"name":"x","frontPsi":"1","rearPsi":1})"_ba << false << p;
        QTest::newRow("rearPsi null") << R"({"id":2,"name":"x","frontPsi":1,"rearPsi":null})"_ba << false << p;
        // 1e39 is a finite double but exceeds the largest float, about 3.4e38; narrowing it would
        // not give a finite pressure.
        QTest::newRow("pressure beyond a float")
            << R"({"id":2,"name":"x","frontPsi":1e39,"rearPsi":1})"_ba << false << p;
        // The right values in the right order are not enough, since the fields are looked up by
        // key.
        QTest::newRow("an array") << R"([2,"x",1,1])"_ba << false << p;
    }
    void presetReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(PressurePreset, expected);
        const auto preset = RecordJson::presetFromJson(parse(json));
        // Comes before the dereference below: reading an empty optional is undefined behaviour,
        // and a failed QCOMPARE leaves the function.
        QCOMPARE(preset.has_value(), ok);
        if (ok)
            QCOMPARE(*preset, expected);
    }

    // In rows that expect failure the last three columns are fillers, as deviceReading returns
    // before it looks at them.
    void deviceReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<std::optional<QString>>("pin");
        QTest::addColumn<std::optional<QString>>("background");
        QTest::addColumn<int>("presetCount");
        const std::optional<QString> none;
        QTest::newRow("required keys only") << device({}) << true << none << none << 1;
        QTest::newRow("savedPin null") << device(R"("savedPin":null)") << true << none << none << 1;
        QTest::newRow("savedPin string") << device(R"("savedPin":"4962")") << true << std::optional(u"4962"_s) << none
                                         << 1;
        // An optional key may be absent or null, but a value of the wrong type fails the whole
        // device instead of being dropped.
        QTest::newRow("savedPin a number") << device(R"("savedPin":4962)") << false << none << none << 0;
        QTest::newRow("backgroundFilename null") << device(R"("backgroundFilename":null)") << true << none << none << 1;
        QTest::newRow("backgroundFilename string")
            << device(R"("backgroundFilename":"bg_A_1.jpg")") << true << none << std::optional(u"bg_A_1.jpg"_s) << 1;
        QTest::newRow("backgroundFilename false")
            << device(R"("backgroundFilename":false)") << false << none << none << 0;
        QTest::newRow("other keys ignored") << device(R"("version":9,"extra":{"a":[]})") << true << none << none << 1;
        QTest::newRow("no presets") << device({}, "[]") << true << none << none << 0;
        // One more than a newly paired record has, showing that the reader does not hold the list
        // to four.
        const QByteArray five =
            R"([{"id":0,"name":"a","frontPsi":1,"rearPsi":1},{"id":1,"name":"b","frontPsi":1,"rearPsi":1},)"
            R"({"id":2,"name":"c","frontPsi":1,"rearPsi":1},{"id":3,"name":"d","frontPsi":1,"rearPsi":1},)"
            R"({"id":4,"name":"e","frontPsi":1,"rearPsi":1}])";
        QTest::newRow("five presets") << device({}, five) << true << none << none << 5;
        QTest::newRow("presets not an array") << device({}, R"({"id":0})") << false << none << none << 0;
        // The preset lacks rearPsi. It is not skipped: one bad preset fails the device around it.
        QTest::newRow("one bad preset") << device({}, R"([{"id":0,"name":"a","frontPsi":1}])") << false << none << none
                                        << 0;
        QTest::newRow("presets missing") << R"({"id":"ID-1","name":"n","carName":"c"})"_ba << false << none << none
                                         << 0;
        QTest::newRow("id missing") << R"({"name":"n","carName":"c","presets":[]})"_ba << false << none << none << 0;
        QTest::newRow("id a number") << R"({"id":1,"name":"n","carName":"c","presets":[]})"_ba << false << none << none
                                     << 0;
        QTest::newRow("name missing") << R"({"id":"x","carName":"c","presets":[]})"_ba << false << none << none << 0;
        QTest::newRow("carName missing") << R"({"id":"x","name":"n","presets":[]})"_ba << false << none << none << 0;
        QTest::newRow("carName null") << R"({"id":"x","name":"n","carName":null,"presets":[]})"_ba << false << none
                                      << none << 0;
        QTest::newRow("not an object") << R"("ID-1")"_ba << false << none << none << 0;
    }
    void deviceReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(std::optional<QString>, pin);
        QFETCH(std::optional<QString>, background);
        QFETCH(int, presetCount);
        const auto device = RecordJson::savedDeviceFromJson(parse(json));
        QCOMPARE(device.has_value(), ok);
        // There is no record to look into from here on when the read was meant to fail.
        if (!ok)
            return;
        if (json.startsWith(R"({"id":"ID-1")")) {
            QCOMPARE(device->id, u"ID-1"_s);
            QCOMPARE(device->name, u"Zarvek Air Ride"_s);
            QCOMPARE(device->carName, u"AUTO"_s);
        }
        QCOMPARE(device->savedPin, pin);
        QCOMPARE(device->backgroundFilename, background);
        QCOMPARE(device->presets.size(), presetCount);
        // A count of one means the row used kPresets, so the content is known; the other counts
        // are checked by size alone.
        if (presetCount == 1)
            QCOMPARE(device->presets.first(), (PressurePreset{0, u"A"_s, 65.0f, 52.5f}));
    }

    void deviceWriting_data()
    {
        QTest::addColumn<std::optional<QString>>("pin");
        QTest::addColumn<std::optional<QString>>("background");
        QTest::addColumn<QStringList>("keys");
        // QJsonObject::keys() returns the keys sorted, so the expected lists must be alphabetical
        // as well, with backgroundFilename ahead of carName.
        const QStringList four{u"carName"_s, u"id"_s, u"name"_s, u"presets"_s};
        QTest::newRow("no pin, no photo") << std::optional<QString>() << std::optional<QString>() << four;
        // The same four keys as without a PIN: setting one must leave no trace in the object.
        QTest::newRow("pin, no photo") << std::optional(u"1234"_s) << std::optional<QString>() << four;
        QTest::newRow("pin and photo") << std::optional(u"1234"_s) << std::optional(u"bg_x_5.jpg"_s)
                                       << QStringList{u"backgroundFilename"_s, u"carName"_s, u"id"_s, u"name"_s,
                                                      u"presets"_s};
    }
    void deviceWriting()
    {
        QFETCH(std::optional<QString>, pin);
        QFETCH(std::optional<QString>, background);
        QFETCH(QStringList, keys);
        SavedDevice d = sample();
        d.savedPin = pin;
        d.backgroundFilename = background;
        const QJsonObject object = RecordJson::toJson(d);
        QCOMPARE(object.keys(), keys);
        // toJson and encodeList write the keys separately, so the absence of the PIN is checked in
        // the list text too.
        QVERIFY(!RecordJson::encodeList({d})->contains("savedPin"));
        const auto back = RecordJson::savedDeviceFromJson(object);
        QVERIFY(back);
        d.savedPin.reset(); // the PIN is not part of the JSON form
        QCOMPARE(*back, d);
    }

    // Pressures are written in their shortest decimal form in any process
    // locale, and read back as the same floats.
    void floatsRoundTrip_data()
    {
        // Hungarian uses a decimal comma, so a number formatted by locale would come out as 65,03
        // and break the JSON.
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << u"C"_s;
        QTest::newRow("hu_HU") << u"hu_HU"_s;
    }
    void floatsRoundTrip()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale takes the current default, which is what gets restored
        // after encoding.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        SavedDevice d = sample();
        // 65.03f widened to a double is about 65.0299988, so writing the double with full digits
        // would not give 65.03. The other values cover a negative, a longer fraction and zero.
        d.presets = {{0, u"a"_s, 65.03f, 0.1f}, {1, u"b"_s, -3.5f, 1234.5678f}, {2, u"c"_s, 80.0f, 0.0f}};
        const auto bytes = RecordJson::encodeList({d});
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the changed locale to later tests.
        QLocale::setDefault(previous);
        QVERIFY(bytes);
        QVERIFY2(bytes->contains(R"("frontPsi":65.03)"), bytes->constData());
        QVERIFY2(bytes->contains(R"("rearPsi":0.1)"), bytes->constData());
        // The comma is part of the search text: it proves the number ends after 80, where a plain
        // search for 80 would also match 80.0.
        QVERIFY2(bytes->contains(R"("frontPsi":80,)"), bytes->constData());
        QCOMPARE(RecordJson::decodeList(*bytes), std::optional(QList<SavedDevice>{d}));
    }

    // JSON has no notation for NaN or infinity, so such a pressure cannot be written at all.
    void nonFinitePressureFailsEncoding_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<float>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<float>::infinity();
    }
    void nonFinitePressureFailsEncoding()
    {
        QFETCH(float, value);
        SavedDevice good = sample();
        SavedDevice bad = sample();
        bad.id = u"other"_s;
        // The bad value sits in the last preset of the second device, after much valid output, and
        // still no partial list may come back.
        bad.presets[3].rearPsi = value;
        QVERIFY(!RecordJson::encodeList({good, bad}));
        // The untouched record encodes, so the failure above comes from the pressure and not from
        // the rest of the sample.
        QVERIFY(RecordJson::encodeList({good}));
    }

    // The list is written without QJsonObject; it must be the same JSON.
    void listTextMatchesTheObjectForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"AIR RIDE"_s;
        QTest::newRow("empty") << QString();
        // After C++ unescaping the text is a"b\c\", which ends in a quote right before the closing
        // quote of the JSON string.
        QTest::newRow("quote and backslash") << u"a\"b\\c\\\""_s;
        QTest::newRow("control characters") << u"\n\t\r\b\f\u0001\u001f end"_s;
        // Built from a QChar to get a string of length one holding NUL, which differs from the
        // empty row above.
        QTest::newRow("nul") << QString(QChar(u'\0'));
        QTest::newRow("del and slash") << u"\u007f/</x>"_s;
        QTest::newRow("hungarian") << u"ŐÜÉ őüé"_s;
        // One character but two UTF-16 units, D83D and DE97, which must stay together as a valid
        // pair.
        QTest::newRow("emoji") << u"\U0001F697"_s;
        // A stored "\ud800" reads as a lone surrogate; it must write back as it was.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + u"x"_s;
        QTest::newRow("lone low surrogate at the end") << u"x"_s + QChar(0xDC00);
        // The two halves of the emoji above in reverse order, so neither may be joined with the
        // other.
        QTest::newRow("surrogates the wrong way round") << QString(QChar(0xDE97)) + QChar(0xD83D);
    }
    void listTextMatchesTheObjectForm()
    {
        QFETCH(QString, text);
        SavedDevice d = sample();
        // The id takes the text bare, so a trailing surrogate meets the closing quote; the fields
        // below add a suffix, so it also meets a following character.
        d.id = text;
        d.name = text + u"n"_s;
        d.carName = text + u"c"_s;
        d.backgroundFilename = text + u".jpg"_s;
        // Covers a negative id, the largest int, the largest finite float and values that call for
        // an exponent.
        d.presets = {{-7, text, 1e20f, -0.000015f}, {2147483647, u"x"_s, 3.4028235e38f, 0.0f}};
        const auto bytes = RecordJson::encodeList({d, sample()});
        QVERIFY(bytes);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(*bytes, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Numbers are compared as doubles, so both writers must settle on the same decimal. 1e20f
        // widened is 100000002004087734272, which does not equal the 1e20 read from short text.
        QCOMPARE(parsed.array(), (QJsonArray{RecordJson::toJson(d), RecordJson::toJson(sample())}));
        QCOMPARE(RecordJson::decodeList(*bytes), std::optional(QList<SavedDevice>{d, sample()}));
    }

    void listDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Zero is a successful read of an empty list, so failure needs a value of its own.
        QTest::addColumn<int>("count"); // -1: the list fails
        QTest::newRow("empty array") << "[]"_ba << 0;
        QTest::newRow("two devices") << "[" + device({}) + "," + device(R"("savedPin":"1")") + "]" << 2;
        QTest::newRow("one bad element fails all") << "[" + device({}) + R"(,{"id":"x"}])" << -1;
        QTest::newRow("an object") << device({}) << -1;
        QTest::newRow("not JSON") << "not json"_ba << -1;
        // Removes the closing }]} and adds no final bracket, so the text stops after 52.5 with
        // four levels still open.
        QTest::newRow("truncated") << "[" + device({}).chopped(3) << -1;
        // No bytes at all is a failure, unlike [], which is a valid list without devices.
        QTest::newRow("nothing") << QByteArray() << -1;
        // The bytes ff and fe never occur in UTF-8. The list must fail instead of returning an id
        // with replacement characters.
        QTest::newRow("invalid UTF-8") << QByteArray(
            "[{\"id\":\"A\xff\xfe\",\"name\":\"n\",\"carName\":\"c\",\"presets\":[]}]")
                                       << -1;
        QTest::newRow("null element") << "[null]"_ba << -1;
    }
    void listDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        const auto list = RecordJson::decodeList(bytes);
        QCOMPARE(list.has_value(), count >= 0);
        if (list)
            QCOMPARE(list->size(), count);
    }

    void listKeepsOrder()
    {
        QList<SavedDevice> devices;
        // C, A, B is neither ascending nor descending, so sorting by id in either direction would
        // show up.
        for (const QString &id : {u"C"_s, u"A"_s, u"B"_s}) {
            SavedDevice d = sample();
            d.id = id;
            devices.append(d);
        }
        const auto bytes = RecordJson::encodeList(devices);
        QVERIFY(bytes);
        QVERIFY(QJsonDocument::fromJson(*bytes).isArray());
        QCOMPARE(RecordJson::decodeList(*bytes), std::optional(devices));
    }
};

// Runs under QCoreApplication, without a GUI. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_RecordJson)
#include "tst_RecordJson.moc"
