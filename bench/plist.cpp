// Property lists read and written in both forms: the settings file (a
// small dictionary, written at every save) and a large tree of the shape an
// archive or a kept log takes.
#include <benchmark/benchmark.h>

#include "platform/base/Value.h"

namespace {

using base::Array;
using base::Data;
using base::Dictionary;
using base::Value;

Value settings() {
    Dictionary d;
    for (int i = 0; i < 20; ++i) d.set("Tolvek_Setting" + std::to_string(i), i * 3);
    d.set("Tolvek_Name", "Ann \xC3\xA9l\xC3\xA8ve");
    d.set("Tolvek_Goal", 100.5);
    d.set("Tolvek_Sound", true);
    d.set("Tolvek_LastDay", base::Date(1300000000.25));
    d.set("Tolvek_Token", Data(48, 0x5A));
    d.set("Tolvek_Days", Array{1, 3, 5});
    return Value(std::move(d));
}

// A thousand logged days: a dictionary each, of counts, a date, a note.
Value log() {
    Array days;
    for (int i = 0; i < 1000; ++i) {
        Dictionary day;
        day.set("date", base::Date(1300000000.0 + 86400.0 * i));
        day.set("week", i / 21 + 1);
        day.set("day", i % 3 + 1);
        day.set("level", i % 3);
        Array reps;
        for (int k = 0; k < 9; ++k) reps.push_back(10 + (i + k) % 40);
        day.set("reps", std::move(reps));
        day.set("pace", 1.25 * (i % 17));
        day.set("note", i % 5 ? "steady" : "a hard day \xE2\x80\x94 kept going");
        days.push_back(Value(std::move(day)));
    }
    return Value(Dictionary{{"days", std::move(days)}});
}

Data xmlBytes(const Value& v) {
    const std::string text = v.toXMLPlist();
    return Data(text.begin(), text.end());
}

void writeBinary(benchmark::State& state, const Value& v) {
    for (auto _ : state) benchmark::DoNotOptimize(v.toBinaryPlist());
}

void writeXML(benchmark::State& state, const Value& v) {
    for (auto _ : state) benchmark::DoNotOptimize(v.toXMLPlist());
}

void readBinary(benchmark::State& state, const Value& v) {
    const Data bytes = v.toBinaryPlist();
    for (auto _ : state) benchmark::DoNotOptimize(Value::fromPlist(bytes));
}

void readXML(benchmark::State& state, const Value& v) {
    const Data bytes = xmlBytes(v);
    for (auto _ : state) benchmark::DoNotOptimize(Value::fromPlist(bytes));
}

}  // namespace

BENCHMARK_CAPTURE(writeBinary, settings, settings())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(writeXML, settings, settings())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readBinary, settings, settings())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readXML, settings, settings())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(writeBinary, log, log())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeXML, log, log())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readBinary, log, log())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readXML, log, log())->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
