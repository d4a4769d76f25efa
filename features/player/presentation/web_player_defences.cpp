#include "features/player/presentation/web_player_defences.h"

#include "core/constants/api_constants.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace {

// An empty optional means no test override is installed.
std::optional<QSet<QString>> &testDomains() {
    static std::optional<QSet<QString>> domains;
    return domains;
}

// Example: host "x.ads.example" with the set {"example"}. The full host fails, then "ads.example"
// fails, then "example" matches.
bool hostIsListed(const QString &host, const QSet<QString> &domains) {
    if (host.isEmpty()) return false;
    if (domains.contains(host)) return true;
    // Every parent domain of the host: "a.b.c" -> "b.c", "c".
    for (qsizetype dot = host.indexOf(QLatin1Char('.')); dot >= 0; dot = host.indexOf(QLatin1Char('.'), dot + 1))
        if (domains.contains(host.mid(dot + 1))) return true;
    return false;
}

bool containsAny(const QString &text, const QStringList &fragments) {
    for (const QString &fragment : fragments)
        if (text.contains(fragment)) return true;
    return false;
}

}  // namespace

const QStringList &WebPlayerDefences::pathFragments() {
    static const QStringList fragments{
        QStringLiteral("/ads/"),          QStringLiteral("/advert/"),        QStringLiteral("/advertising/"),
        QStringLiteral("/advertisement/"), QStringLiteral("/banner/"),       QStringLiteral("/banners/"),
        QStringLiteral("/popup/"),        QStringLiteral("/popunder/"),      QStringLiteral("/pop-under/"),
        QStringLiteral("/interstitial/"), QStringLiteral("/monetize/"),      QStringLiteral("/clickout/"),
        QStringLiteral("/tracking/"),     QStringLiteral("/tracker/")};
    return fragments;
}

const QStringList &WebPlayerDefences::queryFragments() {
    static const QStringList fragments{
        QStringLiteral("adurl="),      QStringLiteral("ad_url="),       QStringLiteral("adclick="),
        QStringLiteral("clickid="),    QStringLiteral("click_id="),     QStringLiteral("campaignid="),
        QStringLiteral("campaign_id="), QStringLiteral("pubid="),       QStringLiteral("publisherid="),
        QStringLiteral("affid="),      QStringLiteral("affiliate="),    QStringLiteral("redirect_url="),
        QStringLiteral("redirecturl="), QStringLiteral("popunder=")};
    return fragments;
}

bool WebPlayerDefences::isAdRequest(const QString &address) { return isAdRequest(address, adDomains()); }

bool WebPlayerDefences::isAdRequest(const QString &address, const QSet<QString> &adDomains) {
    // TolerantMode accepts common mistakes in the text. Only an address that QUrl still flags as
    // invalid is ruled not an ad.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid()) return false;
    // The encoded host meets the set in the same ASCII form that parseDomains stores.
    QString host = normalisedHost(url.host(QUrl::FullyEncoded));
    if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
    if (hostIsListed(host, adDomains)) return true;
    // The fragments are lower case, so lower-casing the path makes the check case-insensitive. For
    // example, "/Ads/x.js" becomes "/ads/x.js" and matches "/ads/".
    if (containsAny(url.path(QUrl::FullyEncoded).toLower(), pathFragments())) return true;
    return containsAny(url.query(QUrl::FullyEncoded).toLower(), queryFragments());
}

bool WebPlayerDefences::isSuspiciousNavigation(const QString &address) {
    return isSuspiciousNavigation(address, adDomains());
}

bool WebPlayerDefences::isSuspiciousNavigation(const QString &address, const QSet<QString> &adDomains) {
    const QUrl url(address, QUrl::TolerantMode);
    if (url.host().isEmpty()) return true;
    if (isAdRequest(address, adDomains)) return true;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("javascript") || scheme == QLatin1String("data") || scheme == QLatin1String("intent");
}

QString WebPlayerDefences::normalisedHost(const QString &host) {
    // An IPv4 address written as the IPv6 address that reaches it (::ffff:a.b.c.d, in any of its forms) is that
    // IPv4 address.
    if (host.contains(QLatin1Char(':'))) {
        // The brackets that URL hosts put around IPv6 addresses are removed before the address is
        // parsed.
        const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
        const QHostAddress address(bracketed ? host.mid(1, host.size() - 2) : host);
        bool mapped = false;
        const quint32 ipv4 = address.toIPv4Address(&mapped);
        if (address.protocol() == QAbstractSocket::IPv6Protocol && mapped) return QHostAddress(ipv4).toString();
    }
    // Only a name with other than ASCII letters goes through IDNA, which would refuse names the network takes
    // (an underscore, for one).
    bool ascii = true;
    for (const QChar c : host) ascii &= c.unicode() < 0x80;
    QString name = ascii ? host.toLower() : QString::fromLatin1(QUrl::toAce(host)).toLower();
    // Only one trailing dot is chopped here. parseDomains removes any number of them before
    // calling.
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return name;
}

QSet<QString> WebPlayerDefences::adDomains() {
    // Once installed, a test set wins on every call until it is cleared.
    if (testDomains()) return *testDomains();
    // Parsed the first time no test set is present, then reused for the rest of the process.
    static const QSet<QString> configured = parseDomains(ApiConstants::webPlayerAdDomains());
    return configured;
}

QSet<QString> WebPlayerDefences::parseDomains(const QString &text) {
    // Example: "ads.com; .Tracker.NET.,  x.org" splits into three parts. The dots at either end
    // are dropped and the case is lowered, giving {"ads.com", "tracker.net", "x.org"}.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QSet<QString> domains;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        QString domain = part;
        while (domain.endsWith(QLatin1Char('.'))) domain.chop(1);
        while (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
        domain = normalisedHost(domain);
        // Duplicates collapse in the set, and a part that normalises to empty is dropped.
        if (!domain.isEmpty()) domains.insert(domain);
    }
    return domains;
}

// Passing std::nullopt restores the build-settings set.
void WebPlayerDefences::setAdDomainsForTesting(std::optional<QSet<QString>> domains) {
    testDomains() = std::move(domains);
}
