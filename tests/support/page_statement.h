#pragma once
// How a generated page says whose page it is. A site that lies serves a well
// formed page that states its stock in a way of its own: respelled, without
// the site's brackets, or with another code beside its heading.
#include <string>

namespace testsupport {

struct PageStatement {
    // The code as the page writes it ("BF.B", "600418.SS"); "" the code as
    // the site writes it.
    std::string spelling;
    // Without the site's brackets: the title without the code, and where the
    // page names its stock a colon form ("第一市場:1001") or a lone word
    // ("株価速報 name 600418").
    bool plain = false;
    // A code the page names in a cell above everything else and in its
    // footer, in brackets of both kinds; "" none.
    std::string aside;
    // A code the page names after its own in its title, as a related stock
    // ("【1001】 関連銘柄：【1002】"): the Japanese price pages (in their name
    // row too) and profiles; "" none.
    std::string related;
    // The code a Japanese price page's title states in place of its own: a
    // site that heads another stock's page with the asked one's title; ""
    // its own.
    std::string titled;
    // A Japanese price page's name row gives the name and the code in cells
    // of their own.
    bool nameCells = false;
    // A price page states the unit of its volumes, "(単位:1000)", in a row of
    // its own right above its table.
    bool unitRow = false;

    // The code the page states for `code`.
    std::string Code(const std::string& code) const { return spelling.empty() ? code : spelling; }
    // `bracketed` as the site writes it, `plainly` when plain.
    std::string Either(const std::string& bracketed, const std::string& plainly) const {
        return plain ? plainly : bracketed;
    }
    // The related stock after the page's own code, as a title or name row
    // writes it.
    std::string Related() const { return related.empty() ? "" : " 関連銘柄：【" + related + "】"; }
    // A page body with the aside around it.
    std::string WithAside(const std::string& body) const {
        if (aside.empty()) return body;
        const std::string named = "【" + aside + "】 (" + aside + ")";
        return "<table><tr><td>注目銘柄 " + named + "</td></tr></table>\n" + body + "<p>ほかの銘柄 " + named + "</p>\n";
    }
};

}  // namespace testsupport
