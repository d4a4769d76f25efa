#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The web player's tests of request and navigation addresses. Pure functions over an ad-network domain set;
// the set of the build settings is used unless one is given.
class WebPlayerDefences {
public:
    // An ad: the host (normalised, less one leading "www.") is a listed domain or a subdomain of one, the path
    // holds an ad path fragment, or the query an ad query fragment. Path and query are compared lower-cased in
    // their encoded form. An address that does not parse is not an ad.
    static bool isAdRequest(const QString &address);
    static bool isAdRequest(const QString &address, const QSet<QString> &adDomains);

    // Cancelled: no host, an ad address, or the scheme javascript, data or intent.
    static bool isSuspiciousNavigation(const QString &address);
    static bool isSuspiciousNavigation(const QString &address, const QSet<QString> &adDomains);

    // A host name as the network sees it: in its ASCII form (an internationalised name in Punycode), lower case,
    // without the DNS root's one trailing dot; an IPv4-mapped IPv6 address as its IPv4 address. Empty for a name
    // that has no ASCII form.
    static QString normalisedHost(const QString &host);

    // The domains of the build settings, or those set for a test.
    static QSet<QString> adDomains();
    // Domains separated by commas, semicolons or white space; normalised as hosts are, dots at either end dropped,
    // empty entries dropped.
    static QSet<QString> parseDomains(const QString &text);
    static void setAdDomainsForTesting(std::optional<QSet<QString>> domains);

    static const QStringList &pathFragments();
    static const QStringList &queryFragments();
};
