// The station index from arbitrary bytes: a file's records (the first byte their count) read
// without a fault, and those that read come back the same when written and read again; an index made
// of them reads back whole, and the input itself, taken as an index, reads without a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "weatherlog/station/station_index.hpp"

using namespace nimbo::station;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)decode_index(input, "owner");
    if (input.empty()) return 0;
    const auto count = static_cast<std::uint8_t>(input[0]);
    std::vector<ReadRecord> records;
    if (!decode_records(input.substr(1), count, records)) return 0;
    const std::string again = encode_records(records);
    std::vector<ReadRecord> back_again;
    nimbo::fuzz::check(decode_records(again, count, back_again) && back_again == records,
                       "records written do not read back the same", input);
    const IndexedFile file{"name", FileIdentity{1, 2, 3, 4, 5, 6}, true, count, again};
    const std::string index = encode_index(std::span(&file, 1), "owner");
    const auto back = decode_index(index, "owner");
    nimbo::fuzz::check(back && back->size() == 1 && (*back)[0] == file, "an index does not read back", input);
    nimbo::fuzz::check(!decode_index(index, "other"), "another's index is believed", input);
    return 0;
}
