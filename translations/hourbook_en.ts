<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Autorisatie</name>
    <message>
        <source>Ongeldig wachtwoord voor %s</source>
        <translation>Invalid password for %s</translation>
    </message>
    <message>
        <source>Alle afdelingen</source>
        <translation>All departments</translation>
    </message>
    <message>
        <source>Afd. </source>
        <translation>Dept. </translation>
    </message>
    <message>
        <source>Ontbrekende autorisaties</source>
        <translation>Missing authorisations</translation>
    </message>
    <message>
        <source>Voor de volgende stamgegevens zijn geen autorisaties aanwezig. Hier kan dus door niemand op worden geboekt.</source>
        <translation>The following master data have no authorisations. Nobody can book on them.</translation>
    </message>
    <message>
        <source>Autoriseren van %s voor stamtype %s</source>
        <translation>Authorising %s for master data type %s</translation>
    </message>
    <message>
        <source>Geautoriseerd voor type %s:</source>
        <translation>Authorised for type %s:</translation>
    </message>
    <message>
        <source>Niet geautoriseerd voor type %s:</source>
        <translation>Not authorised for type %s:</translation>
    </message>
    <message>
        <source>Dubbele afdelingslidmaatschappen, zijn verwijderd (zie Log)</source>
        <translation>Duplicate department memberships have been removed (see log)</translation>
    </message>
    <message>
        <source>Opschonen dubbele afdelingslidmaatschappen</source>
        <translation>Cleaning up duplicate department memberships</translation>
    </message>
</context>
<context>
    <name>CrashHandler</name>
    <message>
        <source>Fout in %s</source>
        <translation>Error in %s</translation>
    </message>
    <message>
        <source>Onbekende fout</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>FlexFields</name>
    <message>
        <source>&amp;Klant</source>
        <translation>&amp;Customer</translation>
    </message>
    <message>
        <source>&amp;Activiteit</source>
        <translation>&amp;Activity</translation>
    </message>
    <message>
        <source>&amp;Product</source>
        <translation>&amp;Product</translation>
    </message>
    <message>
        <source>&amp;Medewerker</source>
        <translation>&amp;Employee</translation>
    </message>
    <message>
        <source>A&amp;fdeling</source>
        <translation>De&amp;partment</translation>
    </message>
    <message>
        <source>&amp;Tarief</source>
        <translation>&amp;Rate</translation>
    </message>
    <message>
        <source>Aantal</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>&amp;Voorlopig</source>
        <translation>Pro&amp;visional</translation>
    </message>
    <message>
        <source>&amp;Werkzaamheden</source>
        <translation>&amp;Work done</translation>
    </message>
    <message>
        <source>&amp;Overhead</source>
        <translation>&amp;Overhead</translation>
    </message>
    <message>
        <source>&amp;Datum</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>&amp;Duur</source>
        <translation>&amp;Duration</translation>
    </message>
    <message>
        <source>&amp;ReferUren</source>
        <translation>&amp;ReferHours</translation>
    </message>
    <message>
        <source>&amp;Toegang</source>
        <translation>&amp;Access</translation>
    </message>
    <message>
        <source>W&amp;eeknr</source>
        <translation>W&amp;eek no.</translation>
    </message>
    <message>
        <source>&amp;Saldo</source>
        <translation>&amp;Balance</translation>
    </message>
    <message>
        <source>KlantOpm</source>
        <translation>CustomerNote</translation>
    </message>
    <message>
        <source>ActiviteitOpm</source>
        <translation>ActivityNote</translation>
    </message>
    <message>
        <source>ProductOpm</source>
        <translation>ProductNote</translation>
    </message>
    <message>
        <source>MedewerkerOpm</source>
        <translation>EmployeeNote</translation>
    </message>
    <message>
        <source>AfdelingOpm</source>
        <translation>DepartmentNote</translation>
    </message>
</context>
<context>
    <name>Formats</name>
    <message>
        <source>jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>mrt</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>mei</source>
        <translation>May</translation>
    </message>
    <message>
        <source>jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>okt</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>dec</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>januari</source>
        <translation>January</translation>
    </message>
    <message>
        <source>februari</source>
        <translation>February</translation>
    </message>
    <message>
        <source>maart</source>
        <translation>March</translation>
    </message>
    <message>
        <source>april</source>
        <translation>April</translation>
    </message>
    <message>
        <source>juni</source>
        <translation>June</translation>
    </message>
    <message>
        <source>juli</source>
        <translation>July</translation>
    </message>
    <message>
        <source>augustus</source>
        <translation>August</translation>
    </message>
    <message>
        <source>september</source>
        <translation>September</translation>
    </message>
    <message>
        <source>oktober</source>
        <translation>October</translation>
    </message>
    <message>
        <source>november</source>
        <translation>November</translation>
    </message>
    <message>
        <source>december</source>
        <translation>December</translation>
    </message>
    <message>
        <source>zo</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>ma</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>di</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>wo</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>do</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>vr</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>za</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>zondag</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>maandag</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>dinsdag</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>woensdag</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>donderdag</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>vrijdag</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>zaterdag</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>dd-mmm-yyyy</source>
        <translation>dd-mmm-yyyy</translation>
    </message>
    <message>
        <source>dd-mm-yyyy</source>
        <translation>dd-mm-yyyy</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
</context>
<context>
    <name>Localizer</name>
    <message>
        <source>Localizer error</source>
        <translation>Localizer error</translation>
    </message>
    <message>
        <source>Langswitch error: </source>
        <translation>Langswitch error: </translation>
    </message>
    <message>
        <source>Error switching language: %s</source>
        <translation>Error switching language: %s</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>Hourbook login</source>
        <translation>Hourbook login</translation>
    </message>
    <message>
        <source>Gebruikersnaam:</source>
        <translation>User name:</translation>
    </message>
</context>
<context>
    <name>Medewerker</name>
    <message>
        <source>Medewerker %s komt niet voor in de lijst, Toevoegen?</source>
        <translation>Employee %s is not in the list. Add?</translation>
    </message>
    <message>
        <source>Medewerker %s niet bekend, programma gestopt.</source>
        <translation>Employee %s unknown, program stopped.</translation>
    </message>
    <message>
        <source>Medewerker %s kon niet worden toegevoegd, programma gestopt.</source>
        <translation>Employee %s could not be added, program stopped.</translation>
    </message>
    <message>
        <source>FOUT tijdens wegschrijven stamgegevens:</source>
        <translation>ERROR while writing master data:</translation>
    </message>
    <message>
        <source>Huidige </source>
        <translation>Current </translation>
    </message>
    <message>
        <source>Iedereen</source>
        <translation>Everyone</translation>
    </message>
</context>
<context>
    <name>PrinterSetup</name>
    <message>
        <source>Geen printer beschikbaar</source>
        <translation>No printer available</translation>
    </message>
    <message>
        <source>Printerinstelling</source>
        <translation>Printer setup</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuleren</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>Stamtypes</name>
    <message>
        <source>Alle stamtypes</source>
        <translation>All master data types</translation>
    </message>
    <message>
        <source>MaxID</source>
        <translation>MaxID</translation>
    </message>
    <message>
        <source>Medewerker</source>
        <translation>Employee</translation>
    </message>
    <message>
        <source>Klant</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Activiteit</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Afdeling</source>
        <translation>Department</translation>
    </message>
</context>
<context>
    <name>TActieList</name>
    <message>
        <source>Er is iets fout gegaan tijdens het ophalen van de uren boekingen.</source>
        <translation>Something went wrong while fetching the hour records.</translation>
    </message>
    <message>
        <source>Dit is op te lossen door </source>
        <translation>This can be solved by running </translation>
    </message>
    <message>
        <source>Beheer; Bestandsonderhoud; Optimaliseren</source>
        <translation>Management; File maintenance; Optimise</translation>
    </message>
    <message>
        <source> uit te voeren.</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>TActieRec</name>
    <message>
        <source>Foutief tijdblok gewist: over datumgrens </source>
        <translation>Faulty time block deleted: crosses the date boundary </translation>
    </message>
    <message>
        <source>Foutief tijdblok gewist: lengte &lt;= 0 </source>
        <translation>Faulty time block deleted: length &lt;= 0 </translation>
    </message>
    <message>
        <source>Start=0 tijdens wegschrijven </source>
        <translation>Start=0 while writing </translation>
    </message>
    <message>
        <source>Stop = 0 tijdens wegschrijven </source>
        <translation>Stop = 0 while writing </translation>
    </message>
    <message>
        <source>Te wissen record niet gevonden!</source>
        <translation>Record to delete not found!</translation>
    </message>
    <message>
        <source>Conflict: overlappende perioden %s %s %s Wissen?</source>
        <translation>Conflict: overlapping periods %s %s %s Delete?</translation>
    </message>
    <message>
        <source>Conflict: overlappende perioden, gewist: </source>
        <translation>Conflict: overlapping periods, deleted: </translation>
    </message>
    <message>
        <source>Uren = </source>
        <translation>Hours = </translation>
    </message>
</context>
<context>
    <name>TColorCalendar</name>
    <message>
        <source>Nieuwjaarsdag</source>
        <translation>New Year&apos;s Day</translation>
    </message>
    <message>
        <source>1e Kerstdag</source>
        <translation>Christmas Day</translation>
    </message>
    <message>
        <source>2e Kerstdag</source>
        <translation>Boxing Day</translation>
    </message>
    <message>
        <source>1e Paasdag</source>
        <translation>Easter Sunday</translation>
    </message>
    <message>
        <source>2e Paasdag</source>
        <translation>Easter Monday</translation>
    </message>
    <message>
        <source>Hemelvaartsdag</source>
        <translation>Ascension Day</translation>
    </message>
    <message>
        <source>1e Pinksterdag</source>
        <translation>Whit Sunday</translation>
    </message>
    <message>
        <source>2e Pinksterdag</source>
        <translation>Whit Monday</translation>
    </message>
</context>
<context>
    <name>TDialogService</name>
    <message>
        <source>Bevestiging</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nee</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>(geen voorbeeld)</source>
        <translation>(no preview)</translation>
    </message>
</context>
<context>
    <name>TKLocUtils</name>
    <message>
        <source>Error populating menu</source>
        <translation>Error populating menu</translation>
    </message>
    <message>
        <source>Error loading resource file </source>
        <translation>Error loading resource file </translation>
    </message>
    <message>
        <source>Invalid resource file format</source>
        <translation>Invalid resource file format</translation>
    </message>
    <message>
        <source>The version of the resource file is invalid. Please, update the file and try again</source>
        <translation>The version of the resource file is invalid. Please, update the file and try again</translation>
    </message>
    <message>
        <source>The version of the resource file </source>
        <translation>The version of the resource file </translation>
    </message>
    <message>
        <source> is invalid. Please, update the file and try again</source>
        <translation> is invalid. Please, update the file and try again</translation>
    </message>
</context>
<context>
    <name>TXCalendar</name>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>Vorig jaar</source>
        <translation>Previous year</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Vorige maand</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>vandaag</source>
        <translation>today</translation>
    </message>
    <message>
        <source>Selecteert huidige datum</source>
        <translation>Selects the current date</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Volgende maand</source>
        <translation>Next month</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Volgend jaar</source>
        <translation>Next year</translation>
    </message>
</context>
<context>
    <name>TfrmDateTimestampConverter</name>
    <message>
        <source>Datum/timestamp converter</source>
        <translation>Date/timestamp converter</translation>
    </message>
</context>
<context>
    <name>TfrmInfo</name>
    <message>
        <source>Versie </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>W&amp;ijzigen</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>Werkbalk</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Vorige week</source>
        <translation>Previous week</translation>
    </message>
    <message>
        <source>Huidige week</source>
        <translation>Current week</translation>
    </message>
    <message>
        <source>Volgende week</source>
        <translation>Next week</translation>
    </message>
    <message>
        <source>week 0</source>
        <translation>week 0</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Duur</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Kies een weeknummer</source>
        <translation>Choose a week number</translation>
    </message>
    <message>
        <source>week %1</source>
        <translation>week %1</translation>
    </message>
    <message>
        <source>excl. &amp;Voorlopig</source>
        <translation>excl. pro&amp;visional</translation>
    </message>
    <message>
        <source>excl. &amp;Overhead</source>
        <translation>excl. &amp;overhead</translation>
    </message>
    <message>
        <source>Hourbook is reeds actief</source>
        <translation>Hourbook is already running</translation>
    </message>
    <message>
        <source>VRT: Localizer language file ontbreekt!</source>
        <translation>VRT: Localizer language file missing!</translation>
    </message>
    <message>
        <source>VRT: Localizer language file niet up-to-date!</source>
        <translation>VRT: Localizer language file not up to date!</translation>
    </message>
    <message>
        <source>Hourbook - </source>
        <translation>Hourbook - </translation>
    </message>
    <message>
        <source> heeft nog geen boekingsautorisaties</source>
        <translation> has no booking authorisations yet</translation>
    </message>
    <message>
        <source>Vul deze eerst in (Beheer)</source>
        <translation>Please enter them first (Management)</translation>
    </message>
    <message>
        <source>excl. %1</source>
        <translation>excl. %1</translation>
    </message>
    <message>
        <source>Te wissen actie niet gevonden</source>
        <translation>Record to delete not found</translation>
    </message>
    <message>
        <source>Let op: periode overlapt reeds bestaande tijdsblokken</source>
        <translation>Note: the period overlaps existing time blocks</translation>
    </message>
    <message>
        <source>Let op: periode(n) verschoven wegens reeds bestaande tijdsblokken</source>
        <translation>Note: period(s) moved because of existing time blocks</translation>
    </message>
    <message>
        <source>Conflict: overlappende perioden</source>
        <translation>Conflict: overlapping periods</translation>
    </message>
    <message>
        <source>Actie(s) wissen?</source>
        <translation>Delete record(s)?</translation>
    </message>
    <message>
        <source>Wilt u de hele week wissen?</source>
        <translation>Do you want to delete the whole week?</translation>
    </message>
    <message>
        <source>In&amp;zoomen</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>Uitz&amp;oomen</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>week %1:  %2  -  %3</source>
        <translation>week %1:  %2  -  %3</translation>
    </message>
    <message>
        <source>ZoMaDiWoDoVrZa</source>
        <translation>SuMoTuWeThFrSa</translation>
    </message>
    <message>
        <source>S&amp;nelrapport op scherm...</source>
        <translation>&amp;Quick report on screen...</translation>
    </message>
    <message>
        <source>Af&amp;drukken rapport...</source>
        <translation>&amp;Print report...</translation>
    </message>
    <message>
        <source>Afd&amp;rukken stamgegevens...</source>
        <translation>P&amp;rint master data...</translation>
    </message>
    <message>
        <source>Afdrukken &amp;medewerkersgegevens...</source>
        <translation>Print &amp;employee data...</translation>
    </message>
    <message>
        <source>&amp;Printerinstelling...</source>
        <translation>Printer se&amp;tup...</translation>
    </message>
    <message>
        <source>&amp;Afsluiten</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Invoeren</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>&amp;Wissen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Wis &amp;hele week</source>
        <translation>Delete &amp;whole week</translation>
    </message>
    <message>
        <source>&amp;Stopwatch...</source>
        <translation>&amp;Stopwatch...</translation>
    </message>
    <message>
        <source>Selecteer &amp;alles</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>Knippen</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Knippen+toevoegen</source>
        <translation>Cut+append</translation>
    </message>
    <message>
        <source>Kopiëren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kopiëren+toevoegen</source>
        <translation>Copy+append</translation>
    </message>
    <message>
        <source>Plakken</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>&amp;Zoeken</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Toon als lijst</source>
        <translation>Show as &amp;list</translation>
    </message>
    <message>
        <source>&amp;Compleet weekoverzicht</source>
        <translation>&amp;Complete week overview</translation>
    </message>
    <message>
        <source>&amp;Werkweek overzicht</source>
        <translation>&amp;Work week overview</translation>
    </message>
    <message>
        <source>Toon Werkbalk</source>
        <translation>Show toolbar</translation>
    </message>
    <message>
        <source>Toon &amp;Hints</source>
        <translation>Show &amp;hints</translation>
    </message>
    <message>
        <source>&amp;Toon lange namen</source>
        <translation>Show long &amp;names</translation>
    </message>
    <message>
        <source>&amp;Andere medewerker...</source>
        <translation>&amp;Other employee...</translation>
    </message>
    <message>
        <source>&amp;Eigen medewerker</source>
        <translation>O&amp;wn employee</translation>
    </message>
    <message>
        <source>&amp;Persoonlijke voorkeuren...</source>
        <translation>&amp;Personal preferences...</translation>
    </message>
    <message>
        <source>Taalkeuze</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Stamgegevens...</source>
        <translation>&amp;Master data...</translation>
    </message>
    <message>
        <source>Herindexeren</source>
        <translation>Reindex</translation>
    </message>
    <message>
        <source>Optimaliseren</source>
        <translation>Optimise</translation>
    </message>
    <message>
        <source>Opschonen</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Controle stamgegevens</source>
        <translation>Check master data</translation>
    </message>
    <message>
        <source>Samenvoegen stamgegevens</source>
        <translation>Merge master data</translation>
    </message>
    <message>
        <source>Bestandslocaties</source>
        <translation>File locations</translation>
    </message>
    <message>
        <source>Weekraster</source>
        <translation>Week grid</translation>
    </message>
    <message>
        <source>Autolog-in</source>
        <translation>Auto login</translation>
    </message>
    <message>
        <source>Gebruikte velden</source>
        <translation>Fields in use</translation>
    </message>
    <message>
        <source>Veld- omschrijvingen</source>
        <translation>Field descriptions</translation>
    </message>
    <message>
        <source>Periode blokkering</source>
        <translation>Period blocking</translation>
    </message>
    <message>
        <source>Autorisaties</source>
        <translation>Authorisations</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Update check</source>
        <translation>&amp;Update check</translation>
    </message>
    <message>
        <source>&amp;Website</source>
        <translation>&amp;Website</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Deel door nul</source>
        <translation>Divide by zero</translation>
    </message>
    <message>
        <source>Raise exception</source>
        <translation>Raise exception</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>o</source>
        <translation>o</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Datum/timestamp converter</source>
        <translation>Date/timestamp converter</translation>
    </message>
    <message>
        <source>&amp;Bestand</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Be&amp;werken</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>B&amp;eeld</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Be&amp;heer</source>
        <translation>&amp;Management</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Bestandsonderhoud</source>
        <translation>File maintenance</translation>
    </message>
    <message>
        <source>Programma instellingen</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Localizer error</source>
        <translation>Localizer error</translation>
    </message>
    <message>
        <source>Totaal uren:</source>
        <translation>Total hours:</translation>
    </message>
    <message>
        <source>Norm uren:</source>
        <translation>Standard hours:</translation>
    </message>
</context>
<context>
    <name>TfrmProgrammaInstellingen</name>
    <message>
        <source>Bestandslocaties</source>
        <translation>File locations</translation>
    </message>
    <message>
        <source>Weekraster</source>
        <translation>Week grid</translation>
    </message>
    <message>
        <source>Autolog-in</source>
        <translation>Auto login</translation>
    </message>
    <message>
        <source>Gebruikte velden</source>
        <translation>Fields in use</translation>
    </message>
    <message>
        <source>Veld- omschrijvingen</source>
        <translation>Field descriptions</translation>
    </message>
    <message>
        <source>Periodeblokkering</source>
        <translation>Period blocking</translation>
    </message>
    <message>
        <source>Autorisaties</source>
        <translation>Authorisations</translation>
    </message>
    <message>
        <source>Fout bij wegschrijven programinifile: </source>
        <translation>Error writing the program ini file: </translation>
    </message>
    <message>
        <source>[%1] %2 kon niet worden geschreven in %3</source>
        <translation>[%1] %2 could not be written to %3</translation>
    </message>
    <message>
        <source>Selecteer directory</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Selecteer bestand</source>
        <translation>Select file</translation>
    </message>
    <message>
        <source>logbestanden | *.log | Alle bestanden | *.*</source>
        <translation>log files | *.log | All files | *.*</translation>
    </message>
    <message>
        <source>Selecteer logo</source>
        <translation>Select logo</translation>
    </message>
    <message>
        <source>All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf</source>
        <translation>All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf</translation>
    </message>
    <message>
        <source>Programma-instellingen</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Start programma opnieuw voor tabelstructuur controle</source>
        <translation>Restart the program for the table structure check</translation>
    </message>
    <message>
        <source>%1 is geen geldige tijd</source>
        <translation>%1 is not a valid time</translation>
    </message>
    <message>
        <source>De minimumtijdseenheid moet tussen 00:01 en 01:00 liggen</source>
        <translation>The minimum time unit must lie between 00:01 and 01:00</translation>
    </message>
    <message>
        <source>Let op: bestaande tijdsblokken volgen nog de oude minimumtijdseenheid. Na opnieuw opstarten rondt Bestandsonderhoud (Optimaliseren) ze af op het nieuwe raster van %1.</source>
        <translation>Note: existing time blocks still follow the old minimum time unit. After a restart, File maintenance (Optimise) rounds them to the new grid of %1.</translation>
    </message>
    <message>
        <source>Vanaf week %1</source>
        <translation>From week %1</translation>
    </message>
</context>
<context>
    <name>TfrmProject</name>
    <message>
        <source>Week:</source>
        <translation>Week:</translation>
    </message>
    <message>
        <source>Medewerker:</source>
        <translation>Employee:</translation>
    </message>
    <message>
        <source>Dag(en):</source>
        <translation>Day(s):</translation>
    </message>
    <message>
        <source>Stopwatch:</source>
        <translation>Stopwatch:</translation>
    </message>
    <message>
        <source>Tijden:</source>
        <translation>Times:</translation>
    </message>
    <message>
        <source>Specificatie:</source>
        <translation>Specification:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Berekening: %1</source>
        <translation>Calculation: %1</translation>
    </message>
    <message>
        <source>Veld &apos;%1&apos; invullen s.v.p.</source>
        <translation>Please fill in the field &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Tussen %1 en %2 ligt niet de minimale tijdseenheid %3</source>
        <translation>Between %1 and %2 there is less than the minimum time unit %3</translation>
    </message>
    <message>
        <source>%1 is geen geldige tijdsduur</source>
        <translation>%1 is not a valid duration</translation>
    </message>
    <message>
        <source>%1 is geen geldige tijd</source>
        <translation>%1 is not a valid time</translation>
    </message>
    <message>
        <source>Minimaliseer Hourbook naar de systeem tray</source>
        <translation>Minimise Hourbook to the system tray</translation>
    </message>
    <message>
        <source>Geen systeem tray beschikbaar</source>
        <translation>No system tray available</translation>
    </message>
    <message>
        <source>Real-time boeken</source>
        <translation>Real-time booking</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>De volgende velden zijn verplicht:</source>
        <translation>The following fields are required:</translation>
    </message>
    <message>
        <source>Conflict: overlappende perioden</source>
        <translation>Conflict: overlapping periods</translation>
    </message>
</context>
<context>
    <name>TfrmUninstall</name>
    <message>
        <source>U heeft er voor gekozen om Hourbook weer te de-installeren. Omdat we er naar streven om het programma zo goed mogelijk te maken zouden we graag willen weten waarom u Hourbook niet gebruikt.
Hiervoor heeft u een actieve connectie met internet nodig.

Bent u bereid om hier aan mee te werken?</source>
        <translation>You have chosen to uninstall Hourbook. Because we strive to make the program as good as possible, we would like to know why you do not use Hourbook.
For this you need an active internet connection.

Are you willing to help us?</translation>
    </message>
</context>
<context>
    <name>TfrmZoeken</name>
    <message>
        <source>(geen resultaten gevonden)</source>
        <translation>(no results found)</translation>
    </message>
    <message>
        <source>Zoeken</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Zoek naar: </source>
        <translation>Search for: </translation>
    </message>
    <message>
        <source>&amp;Toon stamgeg.</source>
        <translation>&amp;Show master data</translation>
    </message>
    <message>
        <source>Toon van gevonden items ook de stamgegevens in de resultaatlijst</source>
        <translation>Also show the master data of found items in the result list</translation>
    </message>
    <message>
        <source>&amp;Resultaat:</source>
        <translation>&amp;Result:</translation>
    </message>
</context>
<context>
    <name>dmDBase</name>
    <message>
        <source>Database niet te openen (zie log)</source>
        <translation>Database cannot be opened (see log)</translation>
    </message>
    <message>
        <source>Programma gestopt.</source>
        <translation>Program stopped.</translation>
    </message>
    <message>
        <source>Medewerker</source>
        <translation>Employee</translation>
    </message>
    <message>
        <source>Klant</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Activiteit</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Product</translation>
    </message>
</context>
<context>
    <name>hb::TXPlanbox</name>
    <message>
        <source>Centr</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Werkperiode centreren</source>
        <translation>Centre the work period</translation>
    </message>
</context>
<context>
    <name>hb::TfrmAndereGebruiker</name>
    <message>
        <source>Andere medewerker</source>
        <translation>Other employee</translation>
    </message>
    <message>
        <source>Kies andere medewerker:</source>
        <translation>Choose another employee:</translation>
    </message>
</context>
<context>
    <name>hb::TfrmGebruikersnaam</name>
    <message>
        <source>Hourbook login</source>
        <translation>Hourbook login</translation>
    </message>
    <message>
        <source>Gebruikersnaam:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Wachtwoord:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Log automatisch als windows gebruiker in</source>
        <translation>Log in automatically as the system user</translation>
    </message>
</context>
<context>
    <name>hb::TfrmInitializeLanguage</name>
    <message>
        <source>Hourbook language</source>
        <translation>Hourbook language</translation>
    </message>
    <message>
        <source>Choose your language / Kies uw taal:</source>
        <translation>Choose your language / Kies uw taal:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>hb::TfrmMedewAutor</name>
    <message>
        <source>Voeg geselecteerd item aan de geautoriseerde lijst toe</source>
        <translation>Add the selected item to the authorised list</translation>
    </message>
    <message>
        <source>Verwijder geselecteerd item uit de geautoriseerde lijst</source>
        <translation>Remove the selected item from the authorised list</translation>
    </message>
    <message>
        <source>Voeg alle items aan de geautoriseerde lijst toe</source>
        <translation>Add all items to the authorised list</translation>
    </message>
    <message>
        <source>Verwijder alle items uit de geautoriseerde lijst</source>
        <translation>Remove all items from the authorised list</translation>
    </message>
    <message>
        <source>&amp;Opslaan</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Sla wijzigingen op en sluit deze dialoog</source>
        <translation>Save the changes and close this dialog</translation>
    </message>
    <message>
        <source>&amp;Annuleren</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Sla wijzigingen niet op en sluit de dialoog</source>
        <translation>Do not save the changes and close the dialog</translation>
    </message>
</context>
<context>
    <name>hb::TfrmNotAuthor</name>
    <message>
        <source>Ontbrekende autorisaties</source>
        <translation>Missing authorisations</translation>
    </message>
    <message>
        <source>Voor de volgende stamgegevens zijn geen autorisaties aanwezig. Hier kan dus door niemand op worden geboekt.</source>
        <translation>The following master data have no authorisations. Nobody can book on them.</translation>
    </message>
</context>
<context>
    <name>hb::TfrmProgrammaInstellingen</name>
    <message>
        <source>Programma-instellingen</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pa&amp;d gegevensbestanden:</source>
        <translation>&amp;Data files path:</translation>
    </message>
    <message>
        <source>Naam en Pad &amp;persoonlijke instellingenbestand:</source>
        <translation>Name and path of the &amp;personal settings file:</translation>
    </message>
    <message>
        <source>Pad &amp;tijdelijke bestanden:</source>
        <translation>&amp;Temporary files path:</translation>
    </message>
    <message>
        <source>Pad &amp;logbestand:</source>
        <translation>&amp;Log file path:</translation>
    </message>
    <message>
        <source>Pad l&amp;ogo:</source>
        <translation>L&amp;ogo path:</translation>
    </message>
    <message>
        <source>Gewenste logoafmetingen (bxh): 134 x 50..150 pixels</source>
        <translation>Preferred logo size (w x h): 134 x 50..150 pixels</translation>
    </message>
    <message>
        <source>Controleer ta&amp;belstructuur</source>
        <translation>Check ta&amp;ble structure</translation>
    </message>
    <message>
        <source>Controleer tabelstructuur bij eerstvolgende keer opstarten</source>
        <translation>Check the table structure at the next start</translation>
    </message>
    <message>
        <source>De instellingen worden pas van kracht na opnieuw opstarten van het programma.</source>
        <translation>The settings take effect after the program is restarted.</translation>
    </message>
    <message>
        <source>&amp;Begin werkweek:</source>
        <translation>&amp;Start of work week:</translation>
    </message>
    <message>
        <source>E&amp;inde werkweek:</source>
        <translation>E&amp;nd of work week:</translation>
    </message>
    <message>
        <source>Begin &amp;werktijd:</source>
        <translation>Start of &amp;working hours:</translation>
    </message>
    <message>
        <source>&amp;Einde werktijd:</source>
        <translation>&amp;End of working hours:</translation>
    </message>
    <message>
        <source>&amp;Minimumtijdseenheid:</source>
        <translation>&amp;Minimum time unit:</translation>
    </message>
    <message>
        <source>Gebruik wachtwoorden</source>
        <translation>Use passwords</translation>
    </message>
    <message>
        <source>Als u wachtwoorden inschakelt, dient u deze bij stamgegevens medewerkers te definiëren.</source>
        <translation>If you switch passwords on, define them in the employee master data.</translation>
    </message>
    <message>
        <source>Omgevings&amp;variabele voor gebruikersnaam:</source>
        <translation>Environment &amp;variable for the user name:</translation>
    </message>
    <message>
        <source>Loginnaam opzoeken in veld: </source>
        <translation>Look up the login name in field: </translation>
    </message>
    <message>
        <source>medewerker naam</source>
        <translation>employee name</translation>
    </message>
    <message>
        <source>medewerker opmerking</source>
        <translation>employee note</translation>
    </message>
    <message>
        <source>Let op: als u het loginveld wijzigt, moet de loginnaam van iedere gebruiker in het opmerkingveld van de medewerker staan (of weer in de naam), anders wordt iedere gebruiker bij het inloggen opnieuw als medewerker toegevoegd.</source>
        <translation>Note: if you change the login field, every user&apos;s login name must be in the employee&apos;s note field (or back in the name); otherwise every user is added again as an employee at login.</translation>
    </message>
    <message>
        <source>Velden in gebruik</source>
        <translation>Fields in use</translation>
    </message>
    <message>
        <source>Verplicht in te vullen</source>
        <translation>Required</translation>
    </message>
    <message>
        <source>U kunt hier onderstaande velden voorzien van een eigen, afwijkende benaming in vensters en rapporten. De sneltoets geeft u aan door er een &apos;&amp;&amp;&apos;- teken voor te plaatsen.</source>
        <translation>Here you can give the fields below a name of your own in windows and reports. Mark the shortcut key by putting a &apos;&amp;&amp;&apos; in front of it.</translation>
    </message>
    <message>
        <source>Hiermee kunt u gegevens ouder dan een bepaalde datum blokkeren voor wijzigen, bijv. nadat op basis van de urengegevens is gefactureerd.</source>
        <translation>This blocks data older than a given date against changes, for example after invoicing on the basis of the hours.</translation>
    </message>
    <message>
        <source>Zet blokkering aan</source>
        <translation>Switch blocking on</translation>
    </message>
    <message>
        <source>Blokkering geldt niet voor beheerder(s)</source>
        <translation>Blocking does not apply to administrator(s)</translation>
    </message>
    <message>
        <source>Wijzigen mogelijk vanaf &amp;datum:</source>
        <translation>Changes allowed from &amp;date:</translation>
    </message>
    <message>
        <source>Boeken alleen na autorisatie op:</source>
        <translation>Booking only after authorisation on:</translation>
    </message>
    <message>
        <source>&amp;Klanten</source>
        <translation>&amp;Customers</translation>
    </message>
    <message>
        <source>&amp;Activiteiten</source>
        <translation>&amp;Activities</translation>
    </message>
    <message>
        <source>&amp;Producten</source>
        <translation>&amp;Products</translation>
    </message>
    <message>
        <source>Als u een soort uitvinkt, worden de autorisatierecords van die soort bij de eerstvolgende bestandsoptimalisatie (Beheer, Bestandsonderhoud, Optimaliseren) gewist.</source>
        <translation>If you uncheck a kind, the authorisation records of that kind are deleted at the next file optimisation (Management, File maintenance, Optimise).</translation>
    </message>
</context>
<context>
    <name>hb::TfrmVoorkeuren</name>
    <message>
        <source>Persoonlijke voorkeuren</source>
        <translation>Personal preferences</translation>
    </message>
    <message>
        <source>Kleurinstellingen:</source>
        <translation>Colour settings:</translation>
    </message>
    <message>
        <source>Kantooruren</source>
        <translation>Office hours</translation>
    </message>
    <message>
        <source>Buiten kantooruren</source>
        <translation>Outside office hours</translation>
    </message>
    <message>
        <source>Rasterlijnen</source>
        <translation>Grid lines</translation>
    </message>
    <message>
        <source>Tijdblokken</source>
        <translation>Time blocks</translation>
    </message>
    <message>
        <source>Voorlopige tijdblokken</source>
        <translation>Provisional time blocks</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Standaardkleuren instellen</source>
        <translation>Set default colours</translation>
    </message>
    <message>
        <source>Lettertype:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Letter&amp;type:</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>Letter&amp;grootte:</source>
        <translation>Font &amp;size:</translation>
    </message>
    <message>
        <source>Gedrag:</source>
        <translation>Behaviour:</translation>
    </message>
    <message>
        <source>Waarschuw bij overlappende tijden</source>
        <translation>Warn about overlapping times</translation>
    </message>
    <message>
        <source>Wissen tijdsblok bevestigen</source>
        <translation>Confirm deleting a time block</translation>
    </message>
    <message>
        <source>Laatste werkzaamheden autom. kopiëren</source>
        <translation>Copy the last work done automatically</translation>
    </message>
    <message>
        <source>Projectvenster bij rechtsklikken op tijdblok</source>
        <translation>Project window on right-clicking a time block</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuleren</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Scherminstellingen</source>
        <translation>&amp;Screen settings</translation>
    </message>
    <message>
        <source>&amp;Gedrag</source>
        <translation>&amp;Behaviour</translation>
    </message>
</context>
</TS>
