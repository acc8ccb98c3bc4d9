/*
 * Checks the host calls that showNotice makes. It sets every text in the order given, shows the
 * notice once, waits 5000 ms and then clears it. It also checks composeNotice, which writes a cent
 * amount as dollars between a prefix and a suffix and cuts the result to its fixed capacity.
 */
#include "rent/notice.h"

#include <string>

#include "plugin_fixture.h"

using NoticeTest = PluginTest;

TEST_F(NoticeTest, OneTextIsSetShownHeldFor5000MsAndCleared) {
  showNotice("first");
  EXPECT_EQ(host_double::trace(),
            (std::vector<std::string>{"SetNoticeText(\"first\")", "ShowNotice()", "wait 5000",
                                      "ClearNotice()"}));
}

TEST_F(NoticeTest, TwoTextsAreSetInTheOrderGivenBeforeOneShowNotice) {
  showNotice("first", "second");
  EXPECT_EQ(host_double::trace(),
            (std::vector<std::string>{"SetNoticeText(\"first\")", "SetNoticeText(\"second\")",
                                      "ShowNotice()", "wait 5000", "ClearNotice()"}));
  // The single 5000 ms wait is all that moves the double's clock.
  EXPECT_EQ(host_double::clockMs(), 5000u);
}

TEST_F(NoticeTest, ComposedTextPutsTheDollarFigureBetweenPrefixAndSuffix) {
  const struct {
    const char* prefix;
    Cents amount;
    const char* suffix;
    const char* text;
  } cases[] = {
      {"Paid $", 5000, " for daily rent.", "Paid $50.00 for daily rent."},
      {"You have a $", INT32_MIN, " bounty for unpaid rent.",
       "You have a $-21474836.00 bounty for unpaid rent."},
      {"", 1, "", "0.01"},
  };
  for (const auto& c : cases) {
    // For example, 1 cent with an empty prefix and suffix gives "0.01".
    EXPECT_STREQ(composeNotice(c.prefix, c.amount, c.suffix).data(), c.text);
  }
}

TEST_F(NoticeTest, ComposedTextIsCutAtItsCapacityNotOverrun) {
  const std::string longPrefix(100, 'x');
  const NoticeText text = composeNotice(longPrefix.c_str(), 5000, " for daily rent.");
  // The text keeps size() - 1 bytes of the prefix, leaving room for the terminator. The figure and
  // the suffix are cut away entirely.
  EXPECT_EQ(std::string(text.data()), std::string(text.size() - 1, 'x'));
}
