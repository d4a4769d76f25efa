import QtQuick
import Zentaphor

// The sizes of the mobile home.
HomeMetrics {
    sideInset: 18
    dotWidth: 6
    currentDotWidth: 22
    dotHeight: 5
    dotsBottom: 6
    shadeTop: 0.25
    shadeClearAt: 0.25
    shadeDarkAt: 0.75
    shadeDark: 0.8
    factsSpacing: 8
    pillHeight: 24
    pillRadius: 12
    pillPadding: 14
    pillSpacing: 3
    starSize: 14
    ratingSize: 12
    typeLineSize: 13
    typeLineColor: AppTheme.textSecondary
    titleSize: 24
    titleWeight: Font.Bold
    titleColor: AppTheme.textPrimary
    factsGap: 10
    actionsGap: 10
    rowPrefix: "mobileRow_"
    listName: "mobileRowList"
    headingSize: 18
    headingColor: AppTheme.textPrimary
    headingGap: 8
    rowGap: 22
    tileWidth: 120
    tileSpacing: 14
}
