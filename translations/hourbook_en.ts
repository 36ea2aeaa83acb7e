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
    <message>
        <source>Medewerker %s is lid van meerdere afdelingen: %s en %s (verwijderd)</source>
        <translation>Employee %s is a member of several departments: %s and %s (removed)</translation>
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
        <translation>Su</translation>
    </message>
    <message>
        <source>ma</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>di</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>wo</source>
        <translation>We</translation>
    </message>
    <message>
        <source>do</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>vr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>za</source>
        <translation>Sa</translation>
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
    <message>
        <source>Medewerker %s niet bekend; met wachtwoorden aan wordt geen nieuwe medewerker toegevoegd. Programma gestopt.</source>
        <translation>Employee %s unknown; with passwords on, no new employee is added. Program stopped.</translation>
    </message>
    <message>
        <source>De stamgegevens (URSTAM) zijn beschadigd: medewerker %s komt er niet in voor, maar er zijn nog uren of autorisaties van medewerkers die eruit verdwenen zijn (ID %s).</source>
        <translation>The master data (URSTAM) are damaged: employee %s is not in them, but there are still hours or authorisations of employees that have disappeared from them (ID %s).</translation>
    </message>
    <message>
        <source>Als nieuwe medewerker toegevoegd zou %s geen van die uren bezitten.</source>
        <translation>Added as a new employee, %s would own none of those hours.</translation>
    </message>
    <message>
        <source>Ontbrekende medewerkers herstellen, ID %s als %s?</source>
        <translation>Restore the missing employees, ID %s as %s?</translation>
    </message>
    <message>
        <source>Ontbrekende medewerkers herstellen?</source>
        <translation>Restore the missing employees?</translation>
    </message>
</context>
<context>
    <name>PathContext</name>
    <message>
        <source>%1 bestaat niet, aanmaken?</source>
        <translation>%1 does not exist, create it?</translation>
    </message>
    <message>
        <source>Kan map %1 niet aanmaken</source>
        <translation>Cannot create folder %1</translation>
    </message>
</context>
<context>
    <name>PresetFile</name>
    <message>
        <source>Omvang</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>Medewerkers</source>
        <translation>Employees</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Voorlopig</source>
        <translation>Provisional</translation>
    </message>
    <message>
        <source>Overhead</source>
        <translation>Overhead</translation>
    </message>
    <message>
        <source>Rubricering</source>
        <translation>Headings</translation>
    </message>
    <message>
        <source>Hoofdrubriek</source>
        <translation>MainHeading</translation>
    </message>
    <message>
        <source>Subrubriek</source>
        <translation>SubHeading</translation>
    </message>
    <message>
        <source>Periode</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>VanafDatum</source>
        <translation>FromDate</translation>
    </message>
    <message>
        <source>TotDatum</source>
        <translation>ToDate</translation>
    </message>
    <message>
        <source>Opties</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>NwPagPerRubriek</source>
        <translation>NewPagePerHeading</translation>
    </message>
    <message>
        <source>PagSubTotalen</source>
        <translation>PageSubtotals</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>PrintFontName</source>
        <translation>PrintFontName</translation>
    </message>
    <message>
        <source>PrintFontSize</source>
        <translation>PrintFontSize</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Veld</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Totalisaties</source>
        <translation>Totalling</translation>
    </message>
    <message>
        <source>Subtotalen</source>
        <translation>Subtotals</translation>
    </message>
    <message>
        <source>Totalen</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>Eindtotaal</source>
        <translation>GrandTotal</translation>
    </message>
    <message>
        <source>Uitvoer</source>
        <translation>Output</translation>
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
        <source>Weeknr</source>
        <translation>WeekNo</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Starttijd</source>
        <translation>StartTime</translation>
    </message>
    <message>
        <source>Stoptijd</source>
        <translation>StopTime</translation>
    </message>
    <message>
        <source>Duur</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Tarief</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Medewerker</source>
        <translation>Employee</translation>
    </message>
    <message>
        <source>Aantal</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Afdeling</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Werkzaamheden</source>
        <translation>WorkDescription</translation>
    </message>
    <message>
        <source>KlantOpm</source>
        <translation>CustomerRemark</translation>
    </message>
    <message>
        <source>ActiviteitOpm</source>
        <translation>ActivityRemark</translation>
    </message>
    <message>
        <source>ProductOpm</source>
        <translation>ProductRemark</translation>
    </message>
    <message>
        <source>MedewerkerOpm</source>
        <translation>EmployeeRemark</translation>
    </message>
    <message>
        <source>AfdelingOpm</source>
        <translation>DepartmentRemark</translation>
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
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
    <message>
        <source>Het tijdblok %s is niet opgeslagen.</source>
        <translation>The time block %s has not been saved.</translation>
    </message>
    <message>
        <source>De wijziging van tijdblok %s is niet opgeslagen.</source>
        <translation>The change to time block %s has not been saved.</translation>
    </message>
    <message>
        <source>Het tijdblok %s is niet gewist.</source>
        <translation>The time block %s has not been deleted.</translation>
    </message>
    <message>
        <source>Het wegschrijven naar de urentabel is mislukt (zie log).</source>
        <translation>Writing to the hours table failed (see log).</translation>
    </message>
    <message>
        <source>De urentabel is mogelijk beschadigd: voer &quot;Beheer; Bestandsonderhoud; Herindexeren&quot; uit.</source>
        <translation>The hours table may be damaged: run &quot;Management; File maintenance; Reindex&quot;.</translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven medewerker </source>
        <translation>error while writing employee </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven: klant is leeg </source>
        <translation>error while writing: customer is empty </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven klant </source>
        <translation>error while writing customer </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven activiteit </source>
        <translation>error while writing activity </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven: product is leeg </source>
        <translation>error while writing: product is empty </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven product </source>
        <translation>error while writing product </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven start </source>
        <translation>error while writing start </translation>
    </message>
    <message>
        <source>fout tijdens wegschrijven stop </source>
        <translation>error while writing stop </translation>
    </message>
    <message>
        <source> medew. </source>
        <translation> empl. </translation>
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
    <message>
        <source>Afdrukken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Altijd Ja</source>
        <translation>&amp;Always Yes</translation>
    </message>
    <message>
        <source>Altijd N&amp;ee</source>
        <translation>Always N&amp;o</translation>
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
    <name>TReportFile</name>
    <message>
        <source>Rapportbestand %1 kan niet worden aangemaakt: %2 </source>
        <translation>Report file %1 cannot be created: %2 </translation>
    </message>
    <message>
        <source>Schrijffout in rapportbestand %1: %2</source>
        <translation>Write error in report file %1: %2</translation>
    </message>
    <message>
        <source>Fout bij sluiten reportfile: %1</source>
        <translation>Error closing the report file: %1</translation>
    </message>
</context>
<context>
    <name>TReportOutput</name>
    <message>
        <source>PDF-bestand kan niet worden gemaakt</source>
        <translation>PDF file cannot be created</translation>
    </message>
    <message>
        <source>De printer kan niet worden gebruikt</source>
        <translation>The printer cannot be used</translation>
    </message>
</context>
<context>
    <name>TStamReport</name>
    <message>
        <source>Fout in PrintHeader: </source>
        <translation>Error in PrintHeader: </translation>
    </message>
    <message>
        <source>Ovh</source>
        <translation>Ovh</translation>
    </message>
    <message>
        <source>Tarief</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Afk</source>
        <translation>Abbr</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Opmerking</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Fout in MasterBodyBefore: </source>
        <translation>Error in MasterBodyBefore: </translation>
    </message>
    <message>
        <source>Fout in MasterRowPrint: </source>
        <translation>Error in MasterRowPrint: </translation>
    </message>
    <message>
        <source>Fout in MasterRowAfter: </source>
        <translation>Error in MasterRowAfter: </translation>
    </message>
    <message>
        <source>Ind</source>
        <translation>Ind</translation>
    </message>
    <message>
        <source>Afw</source>
        <translation>Abs</translation>
    </message>
    <message>
        <source>Rapport Schermvoorbeeld</source>
        <translation>Report Preview</translation>
    </message>
    <message>
        <source>Rapportage</source>
        <translation>Reporting</translation>
    </message>
    <message>
        <source>Hourbook: Overzicht stamgegevens: </source>
        <translation>Hourbook: Master data overview: </translation>
    </message>
</context>
<context>
    <name>TVrtDbfDataSet</name>
    <message>
        <source>Hernoemen: %s bestaat niet</source>
        <translation>Rename: %s does not exist</translation>
    </message>
    <message>
        <source>Hernoemen &quot;%s&quot;-&gt;&quot;%s&quot; mislukt</source>
        <translation>Renaming &quot;%s&quot;-&gt;&quot;%s&quot; failed</translation>
    </message>
    <message>
        <source>CopyTable fout tijdens openen van %s: %s</source>
        <translation>CopyTable error while opening %s: %s</translation>
    </message>
    <message>
        <source>CopyTable fout tijdens kopiëren van %s-&gt;%s: %s</source>
        <translation>CopyTable error while copying %s-&gt;%s: %s</translation>
    </message>
    <message>
        <source>bijwerken tabelstructuur</source>
        <translation>updating table structure</translation>
    </message>
    <message>
        <source>Fout tijdens opvragen indexen: %s</source>
        <translation>Error while reading the indexes: %s</translation>
    </message>
    <message>
        <source>Fout bij creëren van het veld %s in tabel %s: &quot;%s&quot; is een ongeldig veldtype</source>
        <translation>Error creating field %s in table %s: &quot;%s&quot; is an invalid field type</translation>
    </message>
    <message>
        <source>Voor comprimeren moet tabel %s exclusief geopend zijn</source>
        <translation>To pack table %s it must be opened exclusively</translation>
    </message>
    <message>
        <source>Fout bij comprimeren van tabel %s: %s</source>
        <translation>Error packing table %s: %s</translation>
    </message>
    <message>
        <source>Voor herindexeren moet tabel %s exclusief geopend zijn</source>
        <translation>To reindex table %s it must be opened exclusively</translation>
    </message>
    <message>
        <source>Oud index bestand %s kon niet worden verwijderd</source>
        <translation>Old index file %s could not be deleted</translation>
    </message>
    <message>
        <source>Fout tijdens aanmaken van index met Tag=%s, Expressie=%s: %s</source>
        <translation>Error while creating index with Tag=%s, Expression=%s: %s</translation>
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
    <name>TdmGenerateReport</name>
    <message>
        <source>Urenverantwoording</source>
        <translation>Hours report</translation>
    </message>
    <message>
        <source>Totaal generaal</source>
        <translation>Grand total</translation>
    </message>
    <message>
        <source>geen</source>
        <translation>none</translation>
    </message>
    <message>
        <source>incl. overhead</source>
        <translation>incl. overhead</translation>
    </message>
    <message>
        <source>incl. voorlopig</source>
        <translation>incl. provisional</translation>
    </message>
    <message>
        <source>%1 t/m %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Fout in BeforePrintReport: %1</source>
        <translation>Error in BeforePrintReport: %1</translation>
    </message>
    <message>
        <source>Fout in ReportSystemPrint: %1</source>
        <translation>Error in ReportSystemPrint: %1</translation>
    </message>
    <message>
        <source>Fout in PrintHeader: %1</source>
        <translation>Error in PrintHeader: %1</translation>
    </message>
    <message>
        <source>Fout in MasterBodyBefore: %1</source>
        <translation>Error in MasterBodyBefore: %1</translation>
    </message>
    <message>
        <source>Fout in MasterGroupHeader: %1</source>
        <translation>Error in MasterGroupHeader: %1</translation>
    </message>
    <message>
        <source>Fout in MasterRowPrint: %1</source>
        <translation>Error in MasterRowPrint: %1</translation>
    </message>
    <message>
        <source>Fout in MasterRowAfter: %1</source>
        <translation>Error in MasterRowAfter: %1</translation>
    </message>
    <message>
        <source>Hourbook report</source>
        <translation>Hourbook report</translation>
    </message>
    <message>
        <source>Hourbook</source>
        <translation>Hourbook</translation>
    </message>
    <message>
        <source>Geen gegevens te rapporteren</source>
        <translation>No data to report</translation>
    </message>
    <message>
        <source>rubricering:</source>
        <translation>grouping:</translation>
    </message>
    <message>
        <source>aangemaakt: </source>
        <translation>created: </translation>
    </message>
    <message>
        <source>   blad: </source>
        <translation>   page: </translation>
    </message>
    <message>
        <source>selectie:</source>
        <translation>selection:</translation>
    </message>
    <message>
        <source>periode:</source>
        <translation>period:</translation>
    </message>
    <message>
        <source>medewerker:</source>
        <translation>employee:</translation>
    </message>
    <message>
        <source>afdeling:</source>
        <translation>department:</translation>
    </message>
    <message>
        <source>Geen printer beschikbaar</source>
        <translation>No printer available</translation>
    </message>
    <message>
        <source>Hourbook rapport</source>
        <translation>Hourbook report</translation>
    </message>
</context>
<context>
    <name>TdmPrintTable</name>
    <message>
        <source>Selectie op datum</source>
        <translation>Selection by date</translation>
    </message>
</context>
<context>
    <name>TfrmAfdrukkenMedewerkersRapport</name>
    <message>
        <source>Periode bestaat niet uit volledige weken %1 Corrigeren naar %2 t/m %3 ?</source>
        <translation>The period does not consist of whole weeks %1 Correct it to %2 through %3 ?</translation>
    </message>
    <message>
        <source>Ongeldig datumbereik ingevuld</source>
        <translation>Invalid date range entered</translation>
    </message>
    <message>
        <source>Medewerker Rapport</source>
        <translation>Employee Report</translation>
    </message>
</context>
<context>
    <name>TfrmBeheer</name>
    <message>
        <source> aut.</source>
        <translation> auth.</translation>
    </message>
    <message>
        <source>bevat medewerkers</source>
        <translation>contains employees</translation>
    </message>
    <message>
        <source>geautoriseerde medew.</source>
        <translation>authorised empl.</translation>
    </message>
    <message>
        <source>overige medewerkers</source>
        <translation>other employees</translation>
    </message>
    <message>
        <source>Huidige record is gewijzigd, opslaan? </source>
        <translation>The current record has been changed, save? </translation>
    </message>
    <message>
        <source>Dubbele afdelingslidmaatschappen, zijn verwijderd (zie Log)</source>
        <translation>Duplicate department memberships have been removed (see log)</translation>
    </message>
    <message>
        <source>Autorisatie kopiëren van %s naar %s?</source>
        <translation>Copy the authorisation from %s to %s?</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is de aangemelde medewerker en kan daarom niet worden gewist.</source>
        <translation>&quot;%s&quot; is the logged-in employee and therefore cannot be deleted.</translation>
    </message>
    <message>
        <source>Er zijn uren geboekt op &quot;%s&quot;, doorgaan met verwijderen?</source>
        <translation>Hours have been booked on &quot;%s&quot;, continue deleting?</translation>
    </message>
    <message>
        <source>&quot;%s&quot; wissen?</source>
        <translation>Delete &quot;%s&quot;?</translation>
    </message>
    <message>
        <source>Kleur</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>TfrmBestandsonderhoud</name>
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
        <source>Aantal urenrecords:       </source>
        <translation>Number of hour records:       </translation>
    </message>
    <message>
        <source>Aantal stamrecords:       </source>
        <translation>Number of master records:       </translation>
    </message>
    <message>
        <source>Aantal autorisatierecords:</source>
        <translation>Number of authorisation records:</translation>
    </message>
</context>
<context>
    <name>TfrmDateTimestampConverter</name>
    <message>
        <source>Datum/timestamp converter</source>
        <translation>Date/timestamp converter</translation>
    </message>
    <message>
        <source>&amp;Timestamp:</source>
        <translation>&amp;Timestamp:</translation>
    </message>
    <message>
        <source>D&amp;ateTime:</source>
        <translation>D&amp;ateTime:</translation>
    </message>
    <message>
        <source>&amp;Datum:</source>
        <translation>&amp;Date:</translation>
    </message>
    <message>
        <source>T&amp;ijd:</source>
        <translation>T&amp;ime:</translation>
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
    <message>
        <source>Datum/tijd omrekenen...</source>
        <translation>Convert date/time...</translation>
    </message>
    <message>
        <source>Het helpbestand kan niet worden geopend:</source>
        <translation>The help file cannot be opened:</translation>
    </message>
    <message>
        <source>Er is geen browser gevonden voor dit adres:</source>
        <translation>No browser was found for this address:</translation>
    </message>
    <message>
        <source>De huidige week is geblokkeerd: de stopwatch kan niet worden gestart.</source>
        <translation>The current week is blocked: the stopwatch cannot be started.</translation>
    </message>
    <message>
        <source>Dit tijdblok ligt in een geblokkeerde week en kan niet worden gewijzigd.</source>
        <translation>This time block lies in a blocked week and cannot be changed.</translation>
    </message>
    <message>
        <source>Het tijdblok %s ligt in een geblokkeerde week en is niet opgeslagen.</source>
        <translation>The time block %s lies in a blocked week and has not been saved.</translation>
    </message>
    <message>
        <source>Het tijdblok is niet opgeslagen.</source>
        <translation>The time block has not been saved.</translation>
    </message>
    <message>
        <source>Opgeslagen: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Niet opgeslagen: %1</source>
        <translation>Not saved: %1</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; mag door %3 niet worden geboekt; er is niets geplakt.</source>
        <translation>%1 &apos;%2&apos; may not be booked by %3; nothing has been pasted.</translation>
    </message>
    <message>
        <source>Dit is een test fout</source>
        <translation>This is a test error</translation>
    </message>
</context>
<context>
    <name>TfrmPrint</name>
    <message>
        <source>Preset bestanden (*.urp)|*.urp|Snelrapport bestanden (*.qrp)|*.qrp</source>
        <translation>Preset files (*.urp)|*.urp|Quick report files (*.qrp)|*.qrp</translation>
    </message>
    <message>
        <source>Rapportage</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source> Rapport voorkeuze: </source>
        <translation> Report preset: </translation>
    </message>
    <message>
        <source>Voorkeuze openen</source>
        <translation>Open preset</translation>
    </message>
    <message>
        <source>Voorkeuze opslaan</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>Periode: </source>
        <translation>Period: </translation>
    </message>
    <message>
        <source>Vanaf datum:</source>
        <translation>From date:</translation>
    </message>
    <message>
        <source>t/m datum:</source>
        <translation>To date:</translation>
    </message>
    <message>
        <source>Rubricering: </source>
        <translation>Grouping: </translation>
    </message>
    <message>
        <source>Hoofdrubriek:</source>
        <translation>Main heading:</translation>
    </message>
    <message>
        <source>Subrubriek:</source>
        <translation>Sub heading:</translation>
    </message>
    <message>
        <source>Selectiefilter: </source>
        <translation>Selection filter: </translation>
    </message>
    <message>
        <source>Veld:</source>
        <translation>Field:</translation>
    </message>
    <message>
        <source>Bevat:</source>
        <translation>Contains:</translation>
    </message>
    <message>
        <source> Omvang rapport: </source>
        <translation> Report scope: </translation>
    </message>
    <message>
        <source>Inclusief alle details</source>
        <translation>Including all details</translation>
    </message>
    <message>
        <source>Inclusief %s</source>
        <translation>Including %s</translation>
    </message>
    <message>
        <source>Totalisaties:</source>
        <translation>Totals:</translation>
    </message>
    <message>
        <source>Subrubriek</source>
        <translation>Sub heading</translation>
    </message>
    <message>
        <source>Hoofdrubriek</source>
        <translation>Main heading</translation>
    </message>
    <message>
        <source>Eindtotaal</source>
        <translation>Grand total</translation>
    </message>
    <message>
        <source> Layout opties: </source>
        <translation> Layout options: </translation>
    </message>
    <message>
        <source>Pagina per hoofdrubriek</source>
        <translation>Page per main heading</translation>
    </message>
    <message>
        <source>Subtotalen op elke pagina</source>
        <translation>Subtotals on every page</translation>
    </message>
    <message>
        <source>&amp;Liggend printen</source>
        <translation>&amp;Landscape</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Lettertype:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source> Uitvoervelden: </source>
        <translation> Output fields: </translation>
    </message>
    <message>
        <source> Voortgang </source>
        <translation> Progress </translation>
    </message>
    <message>
        <source>&amp;Annuleren</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Bestand</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>S&amp;cherm</source>
        <translation>S&amp;creen</translation>
    </message>
    <message>
        <source>&amp;Printer</source>
        <translation>&amp;Printer</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Max. lettergrootte is 14 pt.</source>
        <translation>Max. font size is 14 pt.</translation>
    </message>
    <message>
        <source>Tekstbestand|*.txt|Alle bestanden|*.*</source>
        <translation>Text file|*.txt|All files|*.*</translation>
    </message>
    <message>
        <source>Urenverantwoording</source>
        <translation>Hours report</translation>
    </message>
    <message>
        <source>Voorkeuze %1 kan niet worden opgeslagen.</source>
        <translation>Preset %1 could not be saved.</translation>
    </message>
    <message>
        <source>Hourbook</source>
        <translation>Hourbook</translation>
    </message>
    <message>
        <source>Ongeldig datumbereik ingevuld</source>
        <translation>Invalid date range entered</translation>
    </message>
    <message>
        <source>Rapport opbouwen</source>
        <translation>Building report</translation>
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
    <message>
        <source>%1 (niet meer te boeken)</source>
        <translation>%1 (can no longer be booked)</translation>
    </message>
    <message>
        <source>Het teken &quot;%1&quot; (U+%2) in &apos;%3&apos; kan niet worden opgeslagen.</source>
        <translation>The character &quot;%1&quot; (U+%2) in &apos;%3&apos; cannot be saved.</translation>
    </message>
    <message>
        <source>Veld &apos;%1&apos;: %2 is te groot om op te slaan.</source>
        <translation>Field &apos;%1&apos;: %2 is too large to save.</translation>
    </message>
    <message>
        <source>Veld &apos;%1&apos; is te lang om op te slaan (hoogstens %2 tekens).</source>
        <translation>Field &apos;%1&apos; is too long to save (at most %2 characters).</translation>
    </message>
    <message>
        <source>%1 ligt in een geblokkeerde week en kan niet worden geboekt.</source>
        <translation>%1 lies in a blocked week and cannot be booked.</translation>
    </message>
    <message>
        <source>De gemeten tijd is niet geboekt:</source>
        <translation>The measured time has not been booked:</translation>
    </message>
    <message>
        <source>Die week is geblokkeerd.</source>
        <translation>That week is blocked.</translation>
    </message>
    <message>
        <source>Er is geen urentabel geopend.</source>
        <translation>No hours table is open.</translation>
    </message>
    <message>
        <source>Start de stopwatch</source>
        <translation>Start the stopwatch</translation>
    </message>
    <message>
        <source>Onderbreek de stopwatch tijdelijk</source>
        <translation>Pause the stopwatch</translation>
    </message>
    <message>
        <source>Stop de stopwatch</source>
        <translation>Stop the stopwatch</translation>
    </message>
    <message>
        <source>va&amp;n:</source>
        <translation>fro&amp;m:</translation>
    </message>
    <message>
        <source>&amp;duur:</source>
        <translation>&amp;duration:</translation>
    </message>
    <message>
        <source>t&amp;ot:</source>
        <translation>&amp;to:</translation>
    </message>
</context>
<context>
    <name>TfrmQuickReport</name>
    <message>
        <source>SnelRapport</source>
        <translation>Quick report</translation>
    </message>
    <message>
        <source>Gebruik links en recht om rapport te selecteren</source>
        <translation>Use left and right to select a report</translation>
    </message>
    <message>
        <source>Eigenschappen</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Vorige Pagina</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Volgende pagina</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Afdrukken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>PDF...</source>
        <translation>PDF...</translation>
    </message>
    <message>
        <source>Opslaan als PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&amp;Rapport:</source>
        <translation>&amp;Report:</translation>
    </message>
    <message>
        <source>&amp;van:</source>
        <translation>&amp;from:</translation>
    </message>
    <message>
        <source>&amp;t/m:</source>
        <translation>&amp;to:</translation>
    </message>
    <message>
        <source>Pagina</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>t/m</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Snelrapport niet gevonden!</source>
        <translation>Quick report not found!</translation>
    </message>
    <message>
        <source>PDF-bestanden|*.pdf|Alle bestanden|*.*</source>
        <translation>PDF files|*.pdf|All files|*.*</translation>
    </message>
    <message>
        <source>PDF-bestand %1 kan niet worden opgeslagen: %2</source>
        <translation>PDF file %1 could not be saved: %2</translation>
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
    <message>
        <source>Selecteer &amp;week</source>
        <translation>Select &amp;week</translation>
    </message>
    <message>
        <source>&amp;Zoek</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TvrtMetaDataset</name>
    <message>
        <source>Fout bij aanmaken van meta tabel &quot;%s&quot;</source>
        <translation>Error creating meta table &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Fout bij aanmaken van meta tabel index &quot;%s&quot;</source>
        <translation>Error creating meta table index &quot;%s&quot;</translation>
    </message>
    <message>
        <source>CheckDatabase: Fout tijdens openen van de meta-tabel</source>
        <translation>CheckDatabase: Error while opening the meta table</translation>
    </message>
    <message>
        <source>UpdateDatabase: Fout bij openen van de meta-tabel</source>
        <translation>UpdateDatabase: Error opening the meta table</translation>
    </message>
    <message>
        <source>UpdateDatabase: /NoMetaCheck parameter</source>
        <translation>UpdateDatabase: /NoMetaCheck parameter</translation>
    </message>
    <message>
        <source>UpdateDatabase: Er zijn geen tabellen in de meta-tabel gedefiniëerd</source>
        <translation>UpdateDatabase: No tables are defined in the meta table</translation>
    </message>
    <message>
        <source>Bijwerken Database</source>
        <translation>Update Database</translation>
    </message>
    <message>
        <source>Tabel %s niet aanwezig, aanmaken?</source>
        <translation>Table %s not present, create it?</translation>
    </message>
    <message>
        <source>Tabel %s niet aanwezig, wordt aangemaakt</source>
        <translation>Table %s not present, being created</translation>
    </message>
    <message>
        <source>Tabel %s gewijzigd, aanpassen?</source>
        <translation>Table %s changed, adjust it?</translation>
    </message>
    <message>
        <source>Tabelstructuur %s gewijzigd, wordt aangepast</source>
        <translation>Table structure %s changed, being adjusted</translation>
    </message>
    <message>
        <source>Index op tabel %s opnieuw aanmaken?</source>
        <translation>Recreate the index on table %s?</translation>
    </message>
    <message>
        <source>Index op tabel %s wordt opnieuw aangemaakt</source>
        <translation>Index on table %s is being recreated</translation>
    </message>
    <message>
        <source>Veld ontbreekt in tabel %s: %s</source>
        <translation>Field missing in table %s: %s</translation>
    </message>
    <message>
        <source>FieldType gewijzigd in tabel %s, %s: %s-&gt;%s</source>
        <translation>FieldType changed in table %s, %s: %s-&gt;%s</translation>
    </message>
    <message>
        <source>FieldLen gewijzigd in tabel %s, %s: %s-&gt;%s</source>
        <translation>FieldLen changed in table %s, %s: %s-&gt;%s</translation>
    </message>
    <message>
        <source>FieldDec gewijzigd in tabel %s, %s: %s-&gt;%s</source>
        <translation>FieldDec changed in table %s, %s: %s-&gt;%s</translation>
    </message>
    <message>
        <source>Er staat een extra veld in tabel %s</source>
        <translation>There is an extra field in table %s</translation>
    </message>
    <message>
        <source>Er staan %d extra velden in tabel %s</source>
        <translation>There are %d extra fields in table %s</translation>
    </message>
    <message>
        <source>IndexExpressie gewijzigd in tabel %s: %s=%s</source>
        <translation>IndexExpression changed in table %s: %s=%s</translation>
    </message>
    <message>
        <source>Nieuwe index tag in tabel %s: %s=%s</source>
        <translation>New index tag in table %s: %s=%s</translation>
    </message>
    <message>
        <source>Er staat een extra tag in tabel %s</source>
        <translation>There is an extra tag in table %s</translation>
    </message>
    <message>
        <source>Er staan %d extra tags in tabel %s</source>
        <translation>There are %d extra tags in table %s</translation>
    </message>
    <message>
        <source>Tabeldefinitie [%s] niet gevonden in meta-tabel</source>
        <translation>Table definition [%s] not found in meta table</translation>
    </message>
    <message>
        <source>Fatale fout: Geen parameterspecificaties bij veld: %s.%s</source>
        <translation>Fatal error: No parameter specification for field: %s.%s</translation>
    </message>
    <message>
        <source>Fout tijdens renamen bestand %s naar %s!</source>
        <translation>Error while renaming file %s to %s!</translation>
    </message>
    <message>
        <source>Fout tijdens aanmaken nieuwe tabel voor %s</source>
        <translation>Error while creating the new table for %s</translation>
    </message>
    <message>
        <source>Fout tijdens kopieren van gegevens van tabel %s</source>
        <translation>Error while copying the data of table %s</translation>
    </message>
    <message>
        <source>Oude tabel wordt teruggezet</source>
        <translation>The old table is being restored</translation>
    </message>
    <message>
        <source>Fout tijdens terugzetten van tabel &quot;%s&quot;-&gt;&quot;%s&quot;</source>
        <translation>Error while restoring table &quot;%s&quot;-&gt;&quot;%s&quot;</translation>
    </message>
    <message>
        <source>Indexdefinitie [%s] niet gevonden in meta-tabel</source>
        <translation>Index definition [%s] not found in meta table</translation>
    </message>
    <message>
        <source>Fout bij herindexeren metatabel; %s kan niet exclusief worden geopend</source>
        <translation>Error reindexing the meta table; %s cannot be opened exclusively</translation>
    </message>
    <message>
        <source>PackMetaTable: Metatabel kan niet exclusief worden geopend</source>
        <translation>PackMetaTable: The meta table cannot be opened exclusively</translation>
    </message>
    <message>
        <source>PackMetaTable: Fout tijdens packen</source>
        <translation>PackMetaTable: Error while packing</translation>
    </message>
    <message>
        <source>Tabel bestaat al</source>
        <translation>Table already exists</translation>
    </message>
    <message>
        <source>De tabel %s komt al voor in de metatabel</source>
        <translation>Table %s is already in the meta table</translation>
    </message>
    <message>
        <source>

Wilt u de bestaande informatie overschrijven?</source>
        <translation>

Do you want to overwrite the existing information?</translation>
    </message>
    <message>
        <source>ImportTableToMeta: De tabel &quot;%s&quot; bevat geen veldinformatie</source>
        <translation>ImportTableToMeta: Table &quot;%s&quot; holds no field information</translation>
    </message>
    <message>
        <source>ImportTableToMeta: Fout tijdens aanmaken van records in meta-tabel</source>
        <translation>ImportTableToMeta: Error while creating records in the meta table</translation>
    </message>
    <message>
        <source>ImportTableToMeta: Fout tijdens aanmaken van tag-records in meta-tabel</source>
        <translation>ImportTableToMeta: Error while creating tag records in the meta table</translation>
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
    <message>
        <source>De gegevensbestanden in %s zijn in gebruik door een ander programma.</source>
        <translation>The data files in %s are in use by another program.</translation>
    </message>
    <message>
        <source>De gegevensmap %s is alleen-lezen; Hourbook moet er kunnen schrijven.</source>
        <translation>The data folder %s is read-only; Hourbook must be able to write to it.</translation>
    </message>
    <message>
        <source>Het indexbestand van %s ontbreekt of is beschadigd.</source>
        <translation>The index file of %s is missing or damaged.</translation>
    </message>
    <message>
        <source>Opnieuw opbouwen uit de tabeldefinities?</source>
        <translation>Rebuild it from the table definitions?</translation>
    </message>
    <message>
        <source>De index van %s liep niet gelijk met de tabel en is opnieuw opgebouwd.</source>
        <translation>The index of %s was out of step with the table and has been rebuilt.</translation>
    </message>
    <message>
        <source>De index van %s was beschadigd en is opnieuw opgebouwd.</source>
        <translation>The index of %s was damaged and has been rebuilt.</translation>
    </message>
    <message>
        <source>%d onvolledige urenregels (zonder medewerker) gewist, zie het logbestand.</source>
        <translation>%d incomplete hour lines (without employee) deleted, see the log file.</translation>
    </message>
    <message>
        <source>ongeldige begindatum ingevuld.</source>
        <translation>invalid start date entered.</translation>
    </message>
    <message>
        <source>ongeldige einddatum ingevuld.</source>
        <translation>invalid end date entered.</translation>
    </message>
    <message>
        <source>Stamgegeven &quot;%s&quot; niet gevonden.</source>
        <translation>Master data item &quot;%s&quot; not found.</translation>
    </message>
    <message>
        <source>Tabellen konden niet opnieuw worden geopend: </source>
        <translation>The tables could not be reopened: </translation>
    </message>
    <message>
        <source>Ongeldige tijd %d:%s</source>
        <translation>Invalid time %d:%s</translation>
    </message>
    <message>
        <source>Wis ongebruikte autorisatierecords</source>
        <translation>Delete unused authorisation records</translation>
    </message>
    <message>
        <source>Wis ongebruikte autorisatierecord </source>
        <translation>Delete unused authorisation record </translation>
    </message>
    <message>
        <source>Controle overlappende perioden</source>
        <translation>Check for overlapping periods</translation>
    </message>
    <message>
        <source>%d overlappende urenrecords wissen?</source>
        <translation>Delete %d overlapping hour records?</translation>
    </message>
    <message>
        <source>Check databasefouten</source>
        <translation>Check database errors</translation>
    </message>
    <message>
        <source>Ongeldige starttijd in: %s, Record: %d, record gewist!</source>
        <translation>Invalid start time in: %s, Record: %d, record deleted!</translation>
    </message>
    <message>
        <source>Ongeldige stoptijd in: %s, Record: %d, record gewist!</source>
        <translation>Invalid stop time in: %s, Record: %d, record deleted!</translation>
    </message>
    <message>
        <source>Fout tijdblok: verkeerd stoptijd formaat </source>
        <translation>Faulty time block: wrong stop time format </translation>
    </message>
    <message>
        <source>originele correctietabel OKUREN.DBF aanwezig, geopend</source>
        <translation>original correction table OKUREN.DBF present, opened</translation>
    </message>
    <message>
        <source>originele stoptijd ingevuld vanuit OKUREN</source>
        <translation>original stop time filled in from OKUREN</translation>
    </message>
    <message>
        <source>geen originele stoptijd gevonden in OKUREN</source>
        <translation>no original stop time found in OKUREN</translation>
    </message>
    <message>
        <source>Poging tot gebruik OKUREN.DBF mislukt: </source>
        <translation>Attempt to use OKUREN.DBF failed: </translation>
    </message>
    <message>
        <source>Fout tijdblok gecorrigeerd naar minimum tijdblok (!? nakijken): verkeerd stoptijd formaat </source>
        <translation>Faulty time block corrected to the minimum time block (!? check it): wrong stop time format </translation>
    </message>
    <message>
        <source>Foutief tijdblok gewist: start na stop </source>
        <translation>Faulty time block deleted: start after stop </translation>
    </message>
    <message>
        <source>Foutief tijdblok gewist: over datumgrens </source>
        <translation>Faulty time block deleted: crosses the date boundary </translation>
    </message>
    <message>
        <source>Afronding overgeslagen, tijdblok zou geen lengte houden: </source>
        <translation>Rounding skipped, the time block would have no length left: </translation>
    </message>
    <message>
        <source>%d afrondingsfouten in tijdblokken gecorrigeerd</source>
        <translation>%d rounding errors in time blocks corrected</translation>
    </message>
    <message>
        <source>%d foutieve urenrecords wissen?</source>
        <translation>Delete %d faulty hour records?</translation>
    </message>
    <message>
        <source>Reservekopie mislukt: map %s niet aan te maken. Er is niets gewist.</source>
        <translation>Backup failed: folder %s cannot be created. Nothing has been deleted.</translation>
    </message>
    <message>
        <source>Reservekopie van %s mislukt. Er is niets gewist.</source>
        <translation>Backup of %s failed. Nothing has been deleted.</translation>
    </message>
    <message>
        <source>Optimaliseren verwijdert %d urenrecords definitief (%d foutief of overlappend, %d eerder gewist). Er wordt eerst een reservekopie gemaakt. Doorgaan?</source>
        <translation>Optimising permanently removes %d hour records (%d faulty or overlapping, %d deleted earlier). A backup is made first. Continue?</translation>
    </message>
    <message>
        <source>Dubbele id&apos;s ontdekt!</source>
        <translation>Duplicate IDs found!</translation>
    </message>
    <message>
        <source>Medewerker met meerdere afdelingslidmaatschappen gevonden.</source>
        <translation>Employee with several department memberships found.</translation>
    </message>
    <message>
        <source>zie log en corrigeer zonodig!</source>
        <translation>see the log and correct if needed!</translation>
    </message>
    <message>
        <source>geen stamtype geselecteerd.</source>
        <translation>no master data type selected.</translation>
    </message>
    <message>
        <source>geen stamgegeven geselecteerd.</source>
        <translation>no master data item selected.</translation>
    </message>
    <message>
        <source>Voor opschonen %s moet bestand exclusief geopend zijn.</source>
        <translation>To clean up %s, the file must be opened exclusively.</translation>
    </message>
    <message>
        <source>Wis records</source>
        <translation>Delete records</translation>
    </message>
    <message>
        <source>%s records definitief wissen?</source>
        <translation>Permanently delete %s records?</translation>
    </message>
    <message>
        <source>geen bron - stamgegeven geselecteerd.</source>
        <translation>no source master data item selected.</translation>
    </message>
    <message>
        <source>geen vervang - stamgegeven geselecteerd.</source>
        <translation>no replacement master data item selected.</translation>
    </message>
    <message>
        <source>Voor samenvoegen %s moet bestand exclusief geopend zijn.</source>
        <translation>To merge %s, the file must be opened exclusively.</translation>
    </message>
    <message>
        <source>bron- en vervang - stamgegeven zijn hetzelfde.</source>
        <translation>source and replacement master data items are the same.</translation>
    </message>
    <message>
        <source>Vervang stamdata</source>
        <translation>Replace master data</translation>
    </message>
    <message>
        <source>%d van de %d te verplaatsen urenrecords overlappen met uren van %s. Toch samenvoegen?</source>
        <translation>%d of the %d hour records to be moved overlap with hours of %s. Merge anyway?</translation>
    </message>
    <message>
        <source>%s records wijzigen?</source>
        <translation>Change %s records?</translation>
    </message>
    <message>
        <source>Voor controle stamgegevens %s moet bestand exclusief geopend zijn.</source>
        <translation>To check the master data of %s, the file must be opened exclusively.</translation>
    </message>
    <message>
        <source>Check stamdata: </source>
        <translation>Check master data: </translation>
    </message>
    <message>
        <source>%d urenrecords met ontbrekende stamgegevens wissen?</source>
        <translation>Delete %d hour records with missing master data?</translation>
    </message>
    <message>
        <source>Geen foutieve records gevonden.</source>
        <translation>No faulty records found.</translation>
    </message>
    <message>
        <source>%s records gevonden, zie log voor details.</source>
        <translation>%s records found, see the log for details.</translation>
    </message>
    <message>
        <source>Fout tijdens openen index op stamtabel: </source>
        <translation>Error while opening the index of the master data table: </translation>
    </message>
    <message>
        <source>Fout tijdens openen index op autorisatietabel: </source>
        <translation>Error while opening the index of the authorisation table: </translation>
    </message>
    <message>
        <source>Fout tijdens openen index op urentabel: </source>
        <translation>Error while opening the index of the hours table: </translation>
    </message>
    <message>
        <source>Fout bij sluiten tblStam: </source>
        <translation>Error closing tblStam: </translation>
    </message>
    <message>
        <source>Fout bij sluiten tblAutor: </source>
        <translation>Error closing tblAutor: </translation>
    </message>
    <message>
        <source>Fout bij sluiten tblUren: </source>
        <translation>Error closing tblUren: </translation>
    </message>
    <message>
        <source> Huidige record Opslaan ?</source>
        <translation> Save the current record?</translation>
    </message>
    <message>
        <source>foutief MaxID: %d, omgezet naar: %d</source>
        <translation>wrong MaxID: %d, changed to: %d</translation>
    </message>
    <message>
        <source>MaxID niet gevonden!</source>
        <translation>MaxID not found!</translation>
    </message>
    <message>
        <source>dubbel ID: %s %s %s, hernummerd naar: %s</source>
        <translation>duplicate ID: %s %s %s, renumbered to: %s</translation>
    </message>
    <message>
        <source>Meervoudige MaxID records gevonden! Controleer ook de stamgegevens!</source>
        <translation>Multiple MaxID records found! Check the master data too!</translation>
    </message>
    <message>
        <source>Voor herindexeren moet bestand %s exclusief geopend zijn!</source>
        <translation>To reindex, file %s must be opened exclusively!</translation>
    </message>
    <message>
        <source>De index van tabel %s kon niet opnieuw worden opgebouwd.</source>
        <translation>The index of table %s could not be rebuilt.</translation>
    </message>
    <message>
        <source>Check stamdata: %d errors</source>
        <translation>Check master data: %d errors</translation>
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
    <name>hb::TfrmAfdrukkenMedewerkersRapport</name>
    <message>
        <source>Afdrukken medewerkers-saldo</source>
        <translation>Print employee balance</translation>
    </message>
    <message>
        <source>M&amp;edewerkers</source>
        <translation>E&amp;mployees</translation>
    </message>
    <message>
        <source>&amp;Type Rapport</source>
        <translation>Report &amp;type</translation>
    </message>
    <message>
        <source>per medewerker</source>
        <translation>per employee</translation>
    </message>
    <message>
        <source>per week</source>
        <translation>per week</translation>
    </message>
    <message>
        <source> &amp;Periode: </source>
        <translation> &amp;Period: </translation>
    </message>
    <message>
        <source>Vanaf datum:</source>
        <translation>From date:</translation>
    </message>
    <message>
        <source>Tot datum:</source>
        <translation>To date:</translation>
    </message>
    <message>
        <source>afgelopen &amp;week</source>
        <translation>last &amp;week</translation>
    </message>
    <message>
        <source>afgelopen &amp;kwartaal</source>
        <translation>last &amp;quarter</translation>
    </message>
    <message>
        <source>afgelopen &amp;halfjaar</source>
        <translation>last &amp;half year</translation>
    </message>
    <message>
        <source>dit &amp;jaar</source>
        <translation>this &amp;year</translation>
    </message>
    <message>
        <source>&amp;Lettertype...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>S&amp;cherm</source>
        <translation>S&amp;creen</translation>
    </message>
    <message>
        <source>&amp;Afdrukken</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Lettertype</source>
        <translation>Font</translation>
    </message>
</context>
<context>
    <name>hb::TfrmAfdrukkenStamgegevens</name>
    <message>
        <source>Afdrukken stamgegevens</source>
        <translation>Print master data</translation>
    </message>
    <message>
        <source>Categorieën:</source>
        <translation>Categories:</translation>
    </message>
    <message>
        <source>Voorbeeld</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Voorbeeld op scherm</source>
        <translation>Preview on screen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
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
    <name>hb::TfrmBeheer</name>
    <message>
        <source>Beheer</source>
        <translation>Management</translation>
    </message>
    <message>
        <source>&amp;Sluiten</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <source>Nieuw record</source>
        <translation>New record</translation>
    </message>
    <message>
        <source>Wis record</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>Bewaar record</source>
        <translation>Save record</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bewerk record</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>Kleur</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&amp;Naam:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Afkorting:</source>
        <translation>Abbreviation:</translation>
    </message>
    <message>
        <source>uren/week:</source>
        <translation>hours/week:</translation>
    </message>
    <message>
        <source>Toegang andere medew.</source>
        <translation>Access to other empl.</translation>
    </message>
    <message>
        <source>alleen eigen</source>
        <translation>own only</translation>
    </message>
    <message>
        <source>alle medew. van afdeling</source>
        <translation>all empl. of department</translation>
    </message>
    <message>
        <source>alle medew. van bedrijf</source>
        <translation>all empl. of company</translation>
    </message>
    <message>
        <source>Wachtwoord:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Overhead classificatie:</source>
        <translation>Overhead classification:</translation>
    </message>
    <message>
        <source>direct</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>overhead</source>
        <translation>overhead</translation>
    </message>
    <message>
        <source>overhead: indirect</source>
        <translation>overhead: indirect</translation>
    </message>
    <message>
        <source>overhead: overhead</source>
        <translation>overhead: overhead</translation>
    </message>
    <message>
        <source>overhead: afwezig</source>
        <translation>overhead: absent</translation>
    </message>
    <message>
        <source>Kies een kleur</source>
        <translation>Choose a colour</translation>
    </message>
    <message>
        <source>Kleur:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Factor</source>
        <translation>Factor</translation>
    </message>
    <message>
        <source>Voeg geselecteerde medewerkers toe</source>
        <translation>Add the selected employees</translation>
    </message>
    <message>
        <source>Verwijder geselecteerde medewerkers</source>
        <translation>Remove the selected employees</translation>
    </message>
    <message>
        <source>Voeg alle medewerkers toe</source>
        <translation>Add all employees</translation>
    </message>
    <message>
        <source>Verwijder alle medewerkers</source>
        <translation>Remove all employees</translation>
    </message>
    <message>
        <source>Autoriseer geselecteerde medewerker voor klanten</source>
        <translation>Authorise the selected employee for customers</translation>
    </message>
    <message>
        <source>Autoriseer geselecteerde medewerker voor activiteiten</source>
        <translation>Authorise the selected employee for activities</translation>
    </message>
    <message>
        <source>Autoriseer geselecteerde medewerker voor producten</source>
        <translation>Authorise the selected employee for products</translation>
    </message>
    <message>
        <source>Plaats medewerker in een afdeling</source>
        <translation>Put the employee in a department</translation>
    </message>
    <message>
        <source>Profiel-&gt;Klembord</source>
        <translation>Profile-&gt;Clipboard</translation>
    </message>
    <message>
        <source>Klembord-&gt;Profiel</source>
        <translation>Clipboard-&gt;Profile</translation>
    </message>
</context>
<context>
    <name>hb::TfrmBestandsonderhoud</name>
    <message>
        <source>Bestandsonderhoud</source>
        <translation>File maintenance</translation>
    </message>
    <message>
        <source>Voor alle bestandsonderhoud- functies moet bestand exclusief geopend zijn</source>
        <translation>All file maintenance functions need the file to be opened exclusively</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>S&amp;luiten</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Toon Log</source>
        <translation>Show &amp;log</translation>
    </message>
    <message>
        <source>Hierbij worden alle indexbestanden opnieuw aangemaakt.</source>
        <translation>This recreates all index files.</translation>
    </message>
    <message>
        <source>Bestandsinformatie:</source>
        <translation>File information:</translation>
    </message>
    <message>
        <source>Hierbij worden foutieve records gewist, alle gewiste records opgeruimd en alle indexbestanden opnieuw aangemaakt.</source>
        <translation>This deletes faulty records, purges all deleted records and recreates all index files.</translation>
    </message>
    <message>
        <source>Opruimen van oude gegevens houdt het gegevensbestand kleiner en dus de verwerking sneller.</source>
        <translation>Clearing out old data keeps the data file smaller and so processing faster.</translation>
    </message>
    <message>
        <source>Periode:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>van:</source>
        <translation>from:</translation>
    </message>
    <message>
        <source>tot:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Specifieke stamgegevens:</source>
        <translation>Specific master data:</translation>
    </message>
    <message>
        <source>Alleen records met specifiek stamgegeven</source>
        <translation>Only records with a specific master data item</translation>
    </message>
    <message>
        <source>Alleen die records verwijderen, die opgegeven stamdata bevatten</source>
        <translation>Remove only the records that contain the given master data</translation>
    </message>
    <message>
        <source>Selecteer stamtype:</source>
        <translation>Select master data type:</translation>
    </message>
    <message>
        <source>Wis stamgegeven:</source>
        <translation>Delete master data item:</translation>
    </message>
    <message>
        <source>Hierbij wordt gecontroleerd of alle benodigde stamgegevens nog aanwezig zijn.</source>
        <translation>This checks whether all required master data are still present.</translation>
    </message>
    <message>
        <source>Actie bij ontbrekende stamgegevens:</source>
        <translation>Action on missing master data:</translation>
    </message>
    <message>
        <source>Melden in logbestand</source>
        <translation>Report in log file</translation>
    </message>
    <message>
        <source>Fouten worden alleen gelogd</source>
        <translation>Errors are only logged</translation>
    </message>
    <message>
        <source>Koppelen aan nieuw stamgegeven</source>
        <translation>Link to a new master data item</translation>
    </message>
    <message>
        <source>Ontbrekende stamgegevens worden aangemaakt</source>
        <translation>Missing master data are created</translation>
    </message>
    <message>
        <source>Urengegevens verwijderen</source>
        <translation>Remove hour data</translation>
    </message>
    <message>
        <source>Bij ontbrekende stamgegevens wordt tijdsblok gewist</source>
        <translation>Time blocks with missing master data are deleted</translation>
    </message>
    <message>
        <source>Biedt de mogelijkheid om 2 stamgegevens met nagenoeg dezelfde betekenis samen te voegen, waarbij reeds geboekte uren worden aangepast.</source>
        <translation>Lets you merge 2 master data items with nearly the same meaning; hours already booked are adjusted.</translation>
    </message>
    <message>
        <source>Stamgegeven:</source>
        <translation>Master data item:</translation>
    </message>
    <message>
        <source>stamtype:</source>
        <translation>master data type:</translation>
    </message>
    <message>
        <source>is nu:</source>
        <translation>is now:</translation>
    </message>
    <message>
        <source>moet worden:</source>
        <translation>should become:</translation>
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
    <name>hb::TfrmMetaBrowse</name>
    <message>
        <source>Metatabel Browser</source>
        <translation>Meta Table Browser</translation>
    </message>
    <message>
        <source>Eerste record</source>
        <translation>First record</translation>
    </message>
    <message>
        <source>Vorige record</source>
        <translation>Previous record</translation>
    </message>
    <message>
        <source>Volgende record</source>
        <translation>Next record</translation>
    </message>
    <message>
        <source>Laatste record</source>
        <translation>Last record</translation>
    </message>
    <message>
        <source>Record invoegen</source>
        <translation>Insert record</translation>
    </message>
    <message>
        <source>Record wijzigen</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>Record wissen</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>Wijzigingen opslaan</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Wijzigingen annuleren</source>
        <translation>Cancel changes</translation>
    </message>
    <message>
        <source>Gegevens verversen</source>
        <translation>Refresh data</translation>
    </message>
    <message>
        <source>Table:</source>
        <translation>Table:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Parameter:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>&amp;Meta sluiten</source>
        <translation>Close &amp;Meta</translation>
    </message>
    <message>
        <source>&amp;Edit volgende</source>
        <translation>&amp;Edit next</translation>
    </message>
    <message>
        <source>Update Database</source>
        <translation>Update Database</translation>
    </message>
    <message>
        <source>Pack Database</source>
        <translation>Pack Database</translation>
    </message>
    <message>
        <source>Reindex Database</source>
        <translation>Reindex Database</translation>
    </message>
    <message>
        <source>Tabel info importeren</source>
        <translation>Import table info</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Alle tabellen zijn bijgewerkt.</source>
        <translation>All tables have been updated.</translation>
    </message>
    <message>
        <source>Alle tabellen zijn gepacked.</source>
        <translation>All tables have been packed.</translation>
    </message>
    <message>
        <source>Alle tabellen zijn ge-herindexeerd.</source>
        <translation>All tables have been reindexed.</translation>
    </message>
    <message>
        <source>Pick a Table</source>
        <translation>Pick a Table</translation>
    </message>
    <message>
        <source>Tabellen (*.dbf *.DBF)</source>
        <translation>Tables (*.dbf *.DBF)</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Delete record?</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&amp;Meta openen</source>
        <translation>Open &amp;Meta</translation>
    </message>
    <message>
        <source>Fout tijdens sluiten van metatabel!</source>
        <translation>Error while closing the meta table!</translation>
    </message>
    <message>
        <source>Fout tijdens openen van metatabel!</source>
        <translation>Error while opening the meta table!</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is ingelezen.</source>
        <translation>&quot;%s&quot; has been read.</translation>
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
    <name>hb::TfrmReportPreview</name>
    <message>
        <source>Afdrukvoorbeeld</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Eerste pagina</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Vorige pagina</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Volgende pagina</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Laatste pagina</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Zoom +</source>
        <translation>Zoom +</translation>
    </message>
    <message>
        <source>Inzoomen</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom -</source>
        <translation>Zoom -</translation>
    </message>
    <message>
        <source>Uitzoomen</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Paginabreedte</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>Hele pagina</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Afdrukken...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Afdrukken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Opslaan als PDF...</source>
        <translation>Save as PDF...</translation>
    </message>
    <message>
        <source>Opslaan als PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Pagina %1 van %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Rapport.pdf</source>
        <translation>Report.pdf</translation>
    </message>
    <message>
        <source>PDF-bestanden|*.pdf|Alle bestanden|*.*</source>
        <translation>PDF files|*.pdf|All files|*.*</translation>
    </message>
    <message>
        <source>PDF-bestand %1 kan niet worden opgeslagen: %2</source>
        <translation>PDF file %1 cannot be saved: %2</translation>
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
