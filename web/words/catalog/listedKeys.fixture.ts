/** Every key the catalog must hold, no more and no fewer: area → its keys, comma-separated. */
export const LISTED_KEYS: Readonly<Record<string, string>> = {
  AccountStrings:
    "cancel, code, codeSent, consentAgree, consentBody, consentTitle, deletionsHeld, email, failure.codeRequired, failure.disabled, failure.exists, failure.invalidCode, failure.invalidCredentials, failure.invalidEmail, failure.locked, failure.mailUnavailable, failure.network, failure.notApplied, failure.notSent, failure.other, failure.password, failure.quota, failure.server, failure.syncStorage, failure.tooManyCodes, failure.unauthorized, lastSync, modeLogin, modeRegister, modeReset, never, newPassword, password, passwordHint, resetDone, sectionAccount, sendCode, setPassword, signOut, syncNow, syncToggle, syncing, thisRunOnly, title",
  AstroAlertStrings:
    "detailName.autumnEquinox, detailName.fullMoon, detailName.newMoon, detailName.springEquinox, detailName.summerSolstice, detailName.supermoon, detailName.winterSolstice, eventsTitle, kindName.newAndFullMoon, kindName.solsticesAndEquinoxes, kindName.supermoon, leadName.oneDay, leadName.sameDay, leadName.sevenDays, leadName.threeDays, leadTitle, notificationAhead, notificationDate, notificationToday, off, on, title",
  CountdownStrings:
    "today",
  DataTransferStrings:
    "disposition.created, disposition.skippedOlder, disposition.updated, error.empty, error.newerFormat, error.notReadable, error.tooLarge, error.tooManyEntries, error.writeFailed, events, exclusion.preferences, exportIntro, exportNow, importIntro, importNow, itemCount, mergeNote, pickFile, preview, reminders, skippedInvalid, willNotInclude",
  DayDistanceStrings:
    "future, past",
  DayFinderStrings:
    "activitiesNote, activitiesTitle, activity.bed, activity.building, activity.burial, activity.contract, activity.engagement, activity.groundbreaking, activity.moving, activity.opening, activity.school, activity.toppingOut, activity.travel, activity.wedding, activity.worship, addToSchedule, betterOnly, chooseFirst, empty, eventNote, favourableFor, found, intro, progress, rangeTitle, reference, resultsTitle, search, share, shareReference, span.1, span.12, span.3, span.6, title, unreadable",
  DayUnavailableStrings:
    "noData, retry",
  Desktop:
    "appIconWindowsNote, autostartExplain, autostartRow, hiddenBody, hiddenTitle, shareFailed, shareSaved, trayOpen, trayQuit, trayTooltip",
  FeedbackComposer:
    "fieldLabel.engineRange, fieldLabel.language, fieldLabel.region, fieldLabel.timeZone, fieldLabel.version, fieldLabel.viewedDate, subject",
  GalleryStrings:
    "iconName.almanac, iconName.default, iconName.inkwash, iconName.nightflight, inUse, themeName.almanac, themeName.inkwash, themeName.nightflight, themeName.system, title.appIcons",
  HolidayStrings:
    "badgeOff, badgeWork, dayOf, finderNotice, lateDecember, notCovered, notYetAnnounced, prefix, source, sourceNoDate, substituteFor, weekday.0, weekday.1, weekday.2, weekday.3, weekday.4, weekday.5, weekday.6, work, workFor",
  Host:
    "Calendar, Events, Month, More, Today, Week, Year",
  InfoStrings:
    "responseTime",
  JumpStrings:
    "title",
  Labels:
    "advanced, auspicious, auspiciousShort, clash, disclaimer, grade, hours, inauspicious, inauspiciousShort, nowShort, outOfRange, showAll, showLess, sky",
  MoonStrings:
    "ageAndIllumination, forecastTitle, phaseName.firstQuarter, phaseName.fullMoon, phaseName.lastQuarter, phaseName.newMoon, shapeName.firstQuarter, shapeName.fullMoon, shapeName.lastQuarter, shapeName.newMoon, shapeName.waningCrescent, shapeName.waningGibbous, shapeName.waxingCrescent, shapeName.waxingGibbous, shortDate, title",
  OnboardingStrings:
    "back",
  PagingStrings:
    "nextMonth, nextWeek, nextYear, previousMonth, previousWeek, previousYear, weekNumber",
  PrivacyStrings:
    "accessibilityStatement, authorized, dataExport, dataImport, dataInventory, denied, detail.calendarData, detail.cloudBackup, detail.deviceKey, detail.notificationLog, detail.syncCopy, detail.unreadable, discard, discardConfirm, discardNow, excludedName.advertisingID, excludedName.behaviourLog, excludedName.contacts, excludedName.locationHistory, itemCount, kindName.calendarData, kindName.cloudBackup, kindName.deviceKey, kindName.events, kindName.notificationLog, kindName.preferences, kindName.reminders, kindName.signIn, kindName.syncCopy, kindName.unreadable, notStored, permissionNotification, permissionStatus, privacyPolicy, stored, storedOnThisDevice, temporarilyUnavailable, title, undetermined, where.browserStorage, where.keyring",
  ReminderStrings:
    "calendarGregorian, calendarLunar, cancel, countdownFires, delete, deleteBody, deleteTitle, editTitleEdit, editTitleNew, enabledFooter, fieldCalendar, fieldCountdownDate, fieldEnabled, fieldGregorianDate, fieldKind, fieldLeadDays, fieldLunarDate, fieldTitle, fieldTriggerTime, issueMessage.countdownNotInFuture, issueMessage.emptyTitle, issueMessage.leadPassesToday, issueMessage.missingDate, issueMessage.noUpcomingDate, issueMessage.outOfRange, issueMessage.titleTooLong, kindName.anniversary, kindName.birthday, kindName.countdown, kindName.lunarRecurring, leadDays, leadOnTheDay, leapAbsentFallsBack, leapAbsentSkip, leapCheckbox, leapDayNote, leapFallbackTitle, leapOption.sameDayInNormalMonth, leapOption.skipYear, openSettings, pausedLine, previewTitle, save, savedButSilent, shortMonthFallbackTitle, shortMonthNote.lastDayOfMonth, shortMonthOption.lastDayOfMonth, shortMonthOption.skipYear, silentBadge, skippedThatYear",
  ScheduleStrings:
    "alarmLabel.atTime, alarmLabel.day, alarmLabel.hour, alarmLabel.minutes, allDay, cancel, categoryName.daily, categoryName.meeting, categoryName.other, categoryName.personal, categoryName.work, customRecurrenceNote, delete, deleteAllOccurrences, deleteBody, deleteEventTitle, deleteOnlyThis, deleteThisAndFollowing, deleteWhichBody, dismiss, editTitleEdit, editTitleNew, emptyFiltered, emptyTitle, endsAt, fieldAlarm, fieldCategory, fieldRecurrence, fieldTitle, filterName.all, filterName.events, filterName.reminders, location, lunarRecurrenceHint, newEvent, newReminder, noAlarm, notes, recurrenceName.custom, recurrenceName.daily, recurrenceName.monthly, recurrenceName.none, recurrenceName.weekly, recurrenceName.yearly, save, saveFailed, startsAt, title, url",
  SearchStrings:
    "groupName.dateJump, groupName.event, groupName.festival, groupName.reminder, groupName.solarTerm, noResults, outOfRange, placeholder, title",
  SettingsStrings:
    "appearanceMode, appearanceModeName.dark, appearanceModeName.light, astronomyAlerts, calendarSettings, defaultLeadDays, defaultTriggerTime, defaultsNote, extraHolidaysGroup, extraHolidaysNote, firstWeekday, firstWeekdayName.monday, firstWeekdayName.sunday, followSystem, general, holidayNotifications, languageExplain, languageName.en, languageName.ja, languageName.ko, languageName.zhHK, languageName.zhHans, languageName.zhHant, languageRow, notifications, notificationsDeniedBody, notificationsDeniedTitle, privacy, regionName.hongKong, regionName.japan, regionName.korea, regionName.macau, regionName.mainland, regionName.malaysia, regionName.overseas, regionName.singapore, regionName.taiwan, regionRow, reportError, saveFailed, showEthnicFestivals, showMonthCommand, showSolarTermMoment, solarTermNotifications, subFestival, subLunarDay, subSolarTerm, subslotGroup, textSize, textSizeName.extraLarge, textSizeName.large, textSizeName.standard, themes, title, weekNumbering, weekNumberingName.hidden, weekNumberingName.us",
  ShareStrings:
    "brand, scanToVisit, share, siteCaption",
  ShellStrings:
    "screenFailed",
  SolarTermAlerts:
    "body, title",
  SunTimesStrings:
    "addCity, addedSectionTitle, alreadyAdded, cityName.beijing, cityName.berlin, cityName.busan, cityName.hongkong, cityName.kaohsiung, cityName.kualalumpur, cityName.lisbon, cityName.london, cityName.losangeles, cityName.macau, cityName.madrid, cityName.newyork, cityName.osaka, cityName.paris, cityName.seoul, cityName.shanghai, cityName.singapore, cityName.taipei, cityName.tokyo, cityName.toronto, cityName.vancouver, currentSectionTitle, dayOffset.next, dayOffset.prev, daylight, daylightValue, emptyAdded, limitReached, midnightSun, offsetTag, pickCity, polarNight, sunrise, sunset, title",
};
