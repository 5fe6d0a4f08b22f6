/*
 * Builds the tables of controls whose values each settings form keeps. Each row names a control,
 * its kind, its settings path, an index and a default. Fixed rows are written out, and AddBoxes
 * generates one check box per index. The generated names live in a deque that the table owns, and
 * the rows point at them. Each form's table is a function-local static, built on its first call
 * and handed out as a span. The two environment tables are constant arrays, chosen by program.
 */
#include "common/settings/screen_control_tables.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/markets/markets.h"

namespace common {

namespace {

using enum ControlKind;

// Builds a form's table once: its fixed rows, with one check box per market
// where the form has them.
class ControlTable {
public:
    // Appends the rows in the order given and returns the table, so calls chain in restore order.
    ControlTable& Add(std::initializer_list<ControlSetting> rows) {
        rows_.insert(rows_.end(), rows);
        return *this;
    }

    // `box`_1..`box`_n for the indexes 1..n of `path`.
    ControlTable& AddBoxes(const char* box, const char* path, int count, const char* defaultValue) {
        // Counting from 1 makes the name suffix and the row's index agree. For example,
        // AddBoxes("CKBox0101", path, 3, "0") gives CKBox0101_1 to CKBox0101_3 with indexes 1 to
        // 3.
        for (int i = 1; i <= count; ++i) {
            // A deque leaves its strings in place as more are added, so earlier rows' c_str
            // pointers stay valid. A vector could reallocate and leave them dangling.
            const std::string& name = names_.emplace_back(std::string(box) + "_" + std::to_string(i));
            rows_.push_back({name.c_str(), CheckBox, path, i, defaultValue});
        }
        return *this;
    }

    // The span views rows_, so it is valid as long as the table is; the tables here are statics.
    std::span<const ControlSetting> Rows() const { return rows_; }

private:
    std::deque<std::string> names_;  // stable: the rows point into them
    std::vector<ControlSetting> rows_;
};

// Converts the market count to the int that AddBoxes takes as its count.
constexpr int kMarketBoxes = static_cast<int>(kScreenMarketCount);

const ControlTable& CollectionSettings() {
    // Built once, on the first call; C++ makes the initialisation of a local static happen only
    // once even under concurrent first calls.
    static const ControlTable table = [] {
        ControlTable rows;
        // The single boxes carry index 0, unlike the generated boxes' indexes 1 to n.
        rows.Add({{"CKBox0100_1", CheckBox, "MirControl\\HpGet\\BscExcg", 0, "1"}})
            .AddBoxes("CKBox0101", "MirControl\\HpGet\\BscList", kMarketBoxes, "0")
            .AddBoxes("CKBox0102", "MirControl\\HpGet\\BscCorp", kMarketBoxes, "1")
            .AddBoxes("CKBox0103", "MirControl\\HpGet\\BscMark", kMarketBoxes, "1")
            .Add({{"CKBox0104_1", CheckBox, "MirControl\\HpGet\\BscOthe", 0, "1"},
                  {"BscCkBox0210", CheckBox, "MirControl\\HpGet\\HpRepToHp", 0, "1"}})
            .AddBoxes("CKBox0201", "MirControl\\HpGet\\HpCntry", kMarketBoxes, "1")
            .Add({
                {"DateFrom02", TextOnLeave, "MirControl\\HpGet\\HpPrFrom", 0, ""},
                {"DateTo02", TextOnChange, "MirControl\\HpGet\\HpPrTo", 0, ""},
                {"CKBox0204", CheckBox, "MirControl\\HpGet\\HpBackUp", 0, "1"},
                // The options last: choosing them sets which of the controls above are enabled.
                {"OBtn0201", OptionGroup, "MirControl\\HpGet\\HpSelect", 0, "2"},
                {"OBtn0202", OptionGroup, "MirControl\\HpGet\\HpCandle", 0, "1"},
                {"OBtn0203", OptionGroup, "MirControl\\HpGet\\HpPr", 0, "1"},
            });
        return rows;
    }();
    return table;
}

// The market switches, the one for every market last.
const ControlTable& OtherFunctions() {
    static const ControlTable table = [] {
        ControlTable rows;
        // These boxes are counted by kAllMarketsSwitch rather than kMarketBoxes.
        rows.AddBoxes("CKBox0105", "MirControl\\Help\\MngCntry", kAllMarketsSwitch, "1");
        return rows;
    }();
    return table;
}

const ControlTable& JudgementMarkets() {
    static const ControlTable table = [] {
        ControlTable rows;
        // Same box names as OtherFunctions but a different settings path, so each form keeps its
        // own values.
        rows.AddBoxes("CKBox0105", "MirControl\\Kesen\\EnvKagi", kAllMarketsSwitch, "1");
        return rows;
    }();
    return table;
}

// The names are literals, so plain constant arrays need no owned strings. The two programs differ
// only in the parallelism key; ListMax is shared.
constexpr ControlSetting kMireldaEnvironment[] = {
    {"MultiCount", CountText, "MirControl\\Common\\MultiTask", 0, "2"},
    {"TextListViewMax", CountText, "MirControl\\Common\\ListMax", 0, "1000"},
};

constexpr ControlSetting kKorvaneEnvironment[] = {
    {"MultiCount", CountText, "MirControl\\Common\\MultiTaskKsn", 0, "2"},
    {"TextListViewMax", CountText, "MirControl\\Common\\ListMax", 0, "1000"},
};

}  // namespace

// Each accessor builds its form's table on its first call.
std::span<const ControlSetting> CollectionSettingsControls() { return CollectionSettings().Rows(); }
std::span<const ControlSetting> OtherFunctionsControls() { return OtherFunctions().Rows(); }
std::span<const ControlSetting> JudgementMarketControls() { return JudgementMarkets().Rows(); }
std::span<const ControlSetting> EnvironmentControls(bool isKorvane) {
    // Returns Korvane's keys when isKorvane is true, else Mirelda's.
    return isKorvane ? std::span<const ControlSetting>(kKorvaneEnvironment) : kMireldaEnvironment;
}

}  // namespace common
