// Arbitrary bytes as the stored list of controllers. Nothing may crash, and
// a list that reads must write and read back as the same records (the PIN
// aside: the written form never holds one); writing it again must not change
// it. A violation aborts with a description.

#include "model/RecordJson.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "violation: %s for input \"%s\"\n", what, input.toPercentEncoding("{}[]\":,").constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<QList<SavedDevice>> first = RecordJson::decodeList(bytes);
    if (!first)
        return 0;
    for (SavedDevice &device : *first)
        device.savedPin.reset();

    const std::optional<QByteArray> written = RecordJson::encodeList(*first);
    if (!written)
        fail("a list that reads cannot be written", bytes);
    const std::optional<QList<SavedDevice>> second = RecordJson::decodeList(*written);
    if (!second)
        fail("the written list does not read", bytes);
    if (*second != *first)
        fail("the records changed on the way through", bytes);
    if (RecordJson::encodeList(*second) != written)
        fail("writing the list again changed it", bytes);
    return 0;
}
