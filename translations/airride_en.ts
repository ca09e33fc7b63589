<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="hu_HU">
<context>
    <name>Announcer</name>
    <message>
        <source>A kapcsolat megszakadt.</source>
        <translation>The connection was lost.</translation>
    </message>
    <message>
        <source>Csatlakozva: %1</source>
        <translation>Connected: %1</translation>
    </message>
    <message>
        <source>A vezérlő elutasította a PIN-t.</source>
        <translation>The controller refused the PIN.</translation>
    </message>
    <message>
        <source>A vezérlő elutasította a mesterjelszót.</source>
        <translation>The controller refused the master password.</translation>
    </message>
</context>
<context>
    <name>AppearanceSection</name>
    <message>
        <source>A fotóválasztó nem érhető el ezen a gépen.</source>
        <translation>The photo picker is not available on this machine.</translation>
    </message>
</context>
<context>
    <name>AppearanceSectionView</name>
    <message>
        <source>FŐKÉPERNYŐ HÁTTÉRKÉP</source>
        <translation>MAIN SCREEN BACKGROUND</translation>
    </message>
    <message>
        <source>Válassz saját fotót az autóról a galériából, vagy használd az alapértelmezett Carbon Fiber hátteret.</source>
        <translation>Choose your own photo of the car from the gallery, or use the default Carbon Fiber background.</translation>
    </message>
    <message>
        <source>SAJÁT HÁTTÉRKÉP KIVÁLASZTÁSA</source>
        <translation>CHOOSE YOUR OWN BACKGROUND</translation>
    </message>
    <message>
        <source>ALAPÉRTELMEZETT CARBON HÁTTÉR VISSZAÁLLÍTÁSA</source>
        <translation>RESTORE THE DEFAULT CARBON BACKGROUND</translation>
    </message>
</context>
<context>
    <name>ArrowButton</name>
    <message>
        <source>Nyomva tartva működik: tartsd lenyomva a Szóközt vagy az Entert.</source>
        <translation>Works while held: hold Space or Enter.</translation>
    </message>
    <message>
        <source>Nem használható: nincs csatlakoztatott vezérlő.</source>
        <translation>Unavailable: no controller connected.</translation>
    </message>
</context>
<context>
    <name>AutoHoldSectionView</name>
    <message>
        <source>AUTOMATA NYOMÁSTARTÁS</source>
        <translation>AUTOMATIC PRESSURE HOLD</translation>
    </message>
    <message>
        <source>Állítsd be tengelyenként a kívánt nyomást. A bekapcsolt értéket a vezérlő folyamatosan, automatikusan tartja. Egyszerre egy érték lehet aktív; kézi vezérlésnél (nyilak) a nyomástartás azonnal kikapcsol.</source>
        <translation>Set the pressure you want for each axle. The controller holds the preset that is on, continuously and automatically. One preset can be active at a time; driving by hand (the arrows) turns the hold off at once.</translation>
    </message>
    <message>
        <source>ELSŐ</source>
        <translation>FRONT</translation>
    </message>
    <message>
        <source>KÖZÖS</source>
        <translation>TANK</translation>
    </message>
    <message>
        <source>HÁTSÓ</source>
        <translation>REAR</translation>
    </message>
    <message>
        <source>NYOMÁSTARTÁS KIKAPCSOLÁSA</source>
        <translation>TURN THE PRESSURE HOLD OFF</translation>
    </message>
</context>
<context>
    <name>AutoHoldText</name>
    <message>
        <source>cél: %1</source>
        <translation>target: %1</translation>
    </message>
    <message>
        <source>Nyomástartás AKTÍV: %1</source>
        <translation>Pressure hold ACTIVE: %1</translation>
    </message>
    <message>
        <source>egyedi érték</source>
        <translation>custom value</translation>
    </message>
    <message>
        <source>⚠ A nyomástartást az eszköz leállította (időtúllépés, vagy túlzott nyomáseltérés).</source>
        <translation>⚠ The device stopped the pressure hold (timeout, or too large a pressure difference).</translation>
    </message>
    <message>
        <source>Nyomástartás kikapcsolva</source>
        <translation>Pressure hold off</translation>
    </message>
</context>
<context>
    <name>CarNameEditor</name>
    <message>
        <source>Autónév / Rendszám</source>
        <translation>Car name / Plate</translation>
    </message>
    <message>
        <source>Autónév vagy rendszám</source>
        <translation>Car name or plate</translation>
    </message>
    <message>
        <source>Autónév mentése</source>
        <translation>Save car name</translation>
    </message>
</context>
<context>
    <name>ChangePinAfterMasterSheet</name>
    <message>
        <source>ÚJ PIN BEÁLLÍTÁSA</source>
        <translation>SET A NEW PIN</translation>
    </message>
    <message>
        <source>Új 4 jegyű PIN</source>
        <translation>New 4-digit PIN</translation>
    </message>
    <message>
        <source>MENTÉS</source>
        <translation>SAVE</translation>
    </message>
</context>
<context>
    <name>ComboActionButton</name>
    <message>
        <source>Nyomva tartva működik: tartsd lenyomva a Szóközt vagy az Entert.</source>
        <translation>Works while held: hold Space or Enter.</translation>
    </message>
    <message>
        <source>Nem használható: nincs csatlakoztatott vezérlő.</source>
        <translation>Unavailable: no controller connected.</translation>
    </message>
</context>
<context>
    <name>ConnectScannedPinForm</name>
    <message>
        <source>4 jegyű PIN</source>
        <translation>4-digit PIN</translation>
    </message>
    <message>
        <source>4 jegyű PIN (alapértelmezett: %1)</source>
        <translation>4-digit PIN (default: %1)</translation>
    </message>
</context>
<context>
    <name>ConnectScannedPinSheet</name>
    <message>
        <source>PIN mentése ehhez az eszközhöz</source>
        <translation>Save the PIN for this device</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>CSATLAKOZÁS</source>
        <translation>CONNECT</translation>
    </message>
    <message>
        <source>%1 PIN-kódja</source>
        <translation>PIN of %1</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>ELSŐ
TENGELY</source>
        <translation>FRONT
AXLE</translation>
    </message>
    <message>
        <source>HÁTSÓ
TENGELY</source>
        <translation>REAR
AXLE</translation>
    </message>
    <message>
        <source>▲  MIND FEL  ▲</source>
        <translation>▲  ALL UP  ▲</translation>
    </message>
    <message>
        <source>▼  MIND LE  ▼</source>
        <translation>▼  ALL DOWN  ▼</translation>
    </message>
    <message>
        <source>Első tengely fel</source>
        <translation>Front axle up</translation>
    </message>
    <message>
        <source>Első tengely le</source>
        <translation>Front axle down</translation>
    </message>
    <message>
        <source>Hátsó tengely fel</source>
        <translation>Rear axle up</translation>
    </message>
    <message>
        <source>Hátsó tengely le</source>
        <translation>Rear axle down</translation>
    </message>
    <message>
        <source>Mindkét tengely fel</source>
        <translation>Both axles up</translation>
    </message>
    <message>
        <source>Mindkét tengely le</source>
        <translation>Both axles down</translation>
    </message>
</context>
<context>
    <name>DeviceChangePinForm</name>
    <message>
        <source>PIN MÓDOSÍTÁS – %1</source>
        <translation>CHANGE PIN – %1</translation>
    </message>
</context>
<context>
    <name>DeviceChangePinSheet</name>
    <message>
        <source>Új 4 jegyű PIN</source>
        <translation>New 4-digit PIN</translation>
    </message>
    <message>
        <source>Mesterjelszó használata</source>
        <translation>Use the master password</translation>
    </message>
    <message>
        <source>Mesterjelszó</source>
        <translation>Master password</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>MENTÉS</source>
        <translation>SAVE</translation>
    </message>
</context>
<context>
    <name>DeviceMenu</name>
    <message>
        <source>Biztosan törlöd a(z) &quot;%1&quot; eszközt? A fényképe és a nyomásnaplója is törlődik.</source>
        <translation>Do you really want to delete the device &quot;%1&quot;? Its photo and pressure log are deleted with it.</translation>
    </message>
</context>
<context>
    <name>DeviceMenuScreen</name>
    <message>
        <source>ESZKÖZKEZELŐ</source>
        <translation>DEVICES</translation>
    </message>
    <message>
        <source>Eszköz törlése</source>
        <translation>Delete device</translation>
    </message>
    <message>
        <source>TÖRLÉS</source>
        <translation>DELETE</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>Vissza</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Új vezérlő keresése</source>
        <translation>Find a new controller</translation>
    </message>
    <message>
        <source>kiválasztva</source>
        <translation>selected</translation>
    </message>
</context>
<context>
    <name>FileDialogPhotoPicker</name>
    <message>
        <source>Képek (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Saját háttérkép kiválasztása</source>
        <translation>Choose your own background</translation>
    </message>
    <message>
        <source>Kiválasztás</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Mégse</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FileDialogSaveFileChooser</name>
    <message>
        <source>Napló mentése</source>
        <translation>Save the log</translation>
    </message>
    <message>
        <source>Mentés</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Mégse</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>InfoSectionView</name>
    <message>
        <source>ASZF: Az eszköz versenycélú felhasználásra és magánszemélyek egyedi tuning építéseihez ajánlott. Sem az eszköz, sem az alkalmazás nem tárol és nem használ fel semmilyen személyes adatot. Az eszköz és az alkalmazás aktív tesztelésen (terheléses próbán) esett át, így kereskedelmi forgalomba hozatalra alkalmas egységet alkotnak. Minden felhasznált anyag és alkatrész magyar beszállítótól származik.

</source>
        <translation>TERMS: The device is meant for racing and for the custom tuning builds of private persons. Neither the device nor the app stores or uses any personal data. The device and the app have been through active testing (load tests), so together they form a unit fit for sale. Every material and part used comes from Hungarian suppliers.

</translation>
    </message>
    <message>
        <source>A bekötés egyszerű: a lenti rajz alapján bárki csatlakoztathatja a terméket a meglévő rendszer kapcsolóival vagy lámpáival párhuzamosan, illetve azok helyett.

</source>
        <translation>Wiring is simple: following the drawing below, anyone can connect the product alongside the switches or lamps of the existing system, or in their place.

</translation>
    </message>
    <message>
        <source>A termék bekötéséből vagy használatából eredő eszközkárokért sem a fejlesztő, sem a beszerelő nem vonható felelősségre. A termék kizárólag 1-12v max 10A terhelést kapcsol. A galvanikus leválasztás miatt a belső feszültsége nem vezethető ki a kapcsolók felé. A helytelen bekötés a garanciális javítás elvesztésével jár. A fordított polaritásból eredő hibát az alaplapon egy külön egység jelzi.

</source>
        <translation>Neither the developer nor the installer can be held liable for damage to equipment caused by wiring or using the product. The product switches loads of 1-12v, max 10A only. Because of the galvanic isolation, its internal voltage cannot be led out to the switches. Wrong wiring voids the warranty. A separate unit on the main board signals a fault from reversed polarity.

</translation>
    </message>
    <message>
        <source>A garanciális javítást a fejlesztő végzi. Elérhetőség: Pemra Design, 6000 Kecskemét, Műhely utca 1. – szerviz@pemradesign.example

</source>
        <translation>Warranty repairs are done by the developer. Contact: Pemra Design, 6000 Kecskemét, Műhely utca 1. – szerviz@pemradesign.example

</translation>
    </message>
    <message>
        <source>Sok örömteli kilométert és sok csodálkozó arcot kívánunk!
A ZARVEK és a Pemra Design csapata</source>
        <translation>We wish you many happy miles and many amazed faces!
The ZARVEK and Pemra Design team</translation>
    </message>
    <message>
        <source>Készítette:</source>
        <translation>Made by:</translation>
    </message>
    <message>
        <source>Forgalmazó:</source>
        <translation>Sold by:</translation>
    </message>
    <message>
        <source>ÁSZF ÉS FELHASZNÁLÁSI TUDNIVALÓK</source>
        <translation>TERMS AND NOTES ON USE</translation>
    </message>
    <message>
        <source>BEKÖTÉSI RAJZ &amp; KAPCSOLÁSI SÉMA</source>
        <translation>WIRING DRAWING &amp; CIRCUIT DIAGRAM</translation>
    </message>
    <message>
        <source>R1 Első tengely FEL • R2 Első tengely LE
R3 Hátsó tengely FEL • R4 Hátsó tengely LE
A0 Nyomásérzékelő: első tengely
A1 Nyomásérzékelő: közös / tartály
A2 Nyomásérzékelő: hátsó tengely</source>
        <translation>R1 Front axle UP • R2 Front axle DOWN
R3 Rear axle UP • R4 Rear axle DOWN
A0 Pressure sensor: front axle
A1 Pressure sensor: common / tank
A2 Pressure sensor: rear axle</translation>
    </message>
</context>
<context>
    <name>LeakText</name>
    <message>
        <source>ELSŐ TENGELY</source>
        <translation>FRONT AXLE</translation>
    </message>
    <message>
        <source>KÖZÖS</source>
        <translation>TANK</translation>
    </message>
    <message>
        <source>HÁTSÓ TENGELY</source>
        <translation>REAR AXLE</translation>
    </message>
    <message>
        <source>%1 ± %2 psi/óra</source>
        <translation>%1 ± %2 psi/h</translation>
    </message>
    <message>
        <source>NINCS SZIVÁRGÁS</source>
        <translation>NO LEAK</translation>
    </message>
    <message>
        <source>SZIVÁRGÁS</source>
        <translation>LEAK</translation>
    </message>
    <message>
        <source>BIZONYTALAN</source>
        <translation>UNCERTAIN</translation>
    </message>
    <message>
        <source>A NYOMÁS MÉG ÁLLAPODIK</source>
        <translation>STILL SETTLING</translation>
    </message>
    <message>
        <source>KEVÉS ADAT</source>
        <translation>TOO LITTLE DATA</translation>
    </message>
    <message>
        <source>%1 %2 psi/óra</source>
        <translation>%1 %2 psi/h</translation>
    </message>
    <message>
        <source>Lehetséges szivárgás: %1</source>
        <translation>Possible leak: %1</translation>
    </message>
    <message>
        <source>%1 psi/óra</source>
        <translation>%1 psi/h</translation>
    </message>
    <message>
        <source>A küszöb nem menthető: csak a program bezárásáig érvényes.</source>
        <translation>The threshold could not be saved: it holds until the app is closed.</translation>
    </message>
</context>
<context>
    <name>LogChipButton</name>
    <message>
        <source>Nem használható.</source>
        <translation>Unavailable.</translation>
    </message>
</context>
<context>
    <name>LogSection</name>
    <message>
        <source>A próbához csatlakozz a vezérlőhöz.</source>
        <translation>Connect to the controller for the test.</translation>
    </message>
</context>
<context>
    <name>LogSectionView</name>
    <message>
        <source>NYOMÁSNAPLÓ</source>
        <translation>PRESSURE LOG</translation>
    </message>
    <message>
        <source>● ÉLŐ</source>
        <translation>● LIVE</translation>
    </message>
    <message>
        <source>A vezérlő három nyomása másodpercenként naplózva. A sávok azt mutatják, mikor volt bekapcsolva szelep (narancs) vagy nyomástartás (zöld).</source>
        <translation>The controller&apos;s three pressures, logged every second. The bands show when a valve (orange) or the hold (green) was on.</translation>
    </message>
    <message>
        <source>ELSŐ</source>
        <translation>FRONT</translation>
    </message>
    <message>
        <source>KÖZÖS</source>
        <translation>TANK</translation>
    </message>
    <message>
        <source>HÁTSÓ</source>
        <translation>REAR</translation>
    </message>
    <message>
        <source>SZIVÁRGÁSPRÓBA</source>
        <translation>LEAK-DOWN TEST</translation>
    </message>
    <message>
        <source>INDÍTÁS</source>
        <translation>START</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>LEÁLLÍTÁS</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Szivárgási küszöb</source>
        <translation>Leak threshold</translation>
    </message>
    <message>
        <source>Ennél gyorsabb nyomásvesztést jelez szivárgásként az éjszakai ellenőrzés és a szivárgáspróba.</source>
        <translation>The overnight check and the leak-down test report a faster loss as a leak.</translation>
    </message>
    <message>
        <source>Küszöb csökkentése</source>
        <translation>Lower the threshold</translation>
    </message>
    <message>
        <source>Küszöb emelése</source>
        <translation>Raise the threshold</translation>
    </message>
</context>
<context>
    <name>LogText</name>
    <message>
        <source>10 PERC</source>
        <translation>10 MIN</translation>
    </message>
    <message>
        <source>1 ÓRA</source>
        <translation>1 HOUR</translation>
    </message>
    <message>
        <source>1 NAP</source>
        <translation>1 DAY</translation>
    </message>
    <message>
        <source>1 HÉT</source>
        <translation>1 WEEK</translation>
    </message>
    <message>
        <source>%1 PERC</source>
        <translation>%1 MIN</translation>
    </message>
    <message>
        <source>Még nincs mért adat ebben az időszakban.</source>
        <translation>No readings in this period yet.</translation>
    </message>
    <message>
        <source>Nincs adat. Csatlakozz a vezérlőhöz a nyomások naplózásához.</source>
        <translation>No data. Connect to the controller to log the pressures.</translation>
    </message>
    <message>
        <source>A próba %1 percig figyeli a nyomásokat zárt szelepekkel. A futó tartás kikapcsol, és a próba alatt ne vezérelj. Indulhat?</source>
        <translation>The test watches the pressures for %1 minutes with the valves closed. A running hold is turned off; do not drive during the test. Start?</translation>
    </message>
    <message>
        <source>kézi vezérlés</source>
        <translation>manual drive</translation>
    </message>
    <message>
        <source>nyomástartás indult</source>
        <translation>hold started</translation>
    </message>
    <message>
        <source>egy szelep bekapcsolt</source>
        <translation>a valve switched on</translation>
    </message>
    <message>
        <source>megszakadt a kapcsolat</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>a tartás nem kapcsolt ki</source>
        <translation>the hold did not turn off</translation>
    </message>
    <message>
        <source>leállítva</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>Válaszd ki a próba hosszát.</source>
        <translation>Choose the length of the test.</translation>
    </message>
    <message>
        <source>A nyomástartás kikapcsolása…</source>
        <translation>Turning the hold off…</translation>
    </message>
    <message>
        <source>Mérés folyamatban, még %1:%2</source>
        <translation>Measuring, %1:%2 left</translation>
    </message>
    <message>
        <source>Véget ért a %1 perces próba.</source>
        <translation>The %1-minute test has ended.</translation>
    </message>
    <message>
        <source>Megszakítva: %1</source>
        <translation>Aborted: %1</translation>
    </message>
    <message>
        <source>CSV-fájl (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>Elmentve: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>A mentés nem sikerült.</source>
        <translation>Saving failed.</translation>
    </message>
    <message>
        <source>Ezen a gépen nem nyitható meg a mentés ablaka.</source>
        <translation>The save dialog cannot be opened on this machine.</translation>
    </message>
    <message>
        <source>Kevés adat: ebből az időszakból csak %1 perc van naplózva.</source>
        <translation>Little data: only %1 min of this period were logged.</translation>
    </message>
    <message>
        <source>Kevés adat: ebből az időszakból csak %1 óra van naplózva.</source>
        <translation>Little data: only %1 h of this period were logged.</translation>
    </message>
    <message>
        <source>A napló nem írható (megtelt vagy írásvédett a lemez) – újrapróbálom.</source>
        <translation>The log cannot be written (the disk is full or read-only) – retrying.</translation>
    </message>
    <message>
        <source>Napló betöltése…</source>
        <translation>Loading the log…</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>EXPORTÁLÁS CSV-BE</source>
        <translation>EXPORT TO CSV</translation>
    </message>
    <message>
        <source>Mentés folyamatban…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>A mentés megszakítva.</source>
        <translation>Saving cancelled.</translation>
    </message>
</context>
<context>
    <name>LoginFlow</name>
    <message>
        <source>A rendszer kulcstartója nem érhető el, a PIN nem menthető.</source>
        <translation>The system&apos;s keyring is not available, the PIN cannot be saved.</translation>
    </message>
    <message>
        <source>Az új PIN nem került a kulcstartóba – újrapróbálom.</source>
        <translation>The new PIN is not in the keyring yet – retrying.</translation>
    </message>
    <message>
        <source>A legutóbb beállított PIN nem került a kulcstartóba – add meg újra.</source>
        <translation>The PIN set last did not reach the keyring – enter it again.</translation>
    </message>
</context>
<context>
    <name>MainTopBar</name>
    <message>
        <source>SZIMULÁTOR</source>
        <translation>SIMULATOR</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>Szimulált vezérlők</source>
        <translation>Simulated controllers</translation>
    </message>
    <message>
        <source>AUTO: automata nyomástartás</source>
        <translation>AUTO: automatic pressure hold</translation>
    </message>
    <message>
        <source>Eszközmenü</source>
        <translation>Device menu</translation>
    </message>
</context>
<context>
    <name>MainViewModel</name>
    <message>
        <source>AUTOMATA NYOMÁSTARTÁS AKTÍV  •  %1</source>
        <translation>AUTOMATIC HOLD ACTIVE  •  %1</translation>
    </message>
</context>
<context>
    <name>MenuSections</name>
    <message>
        <source>MENTETT ESZKÖZÖK</source>
        <translation>SAVED DEVICES</translation>
    </message>
    <message>
        <source>ÚJ ESZKÖZ KERESÉSE</source>
        <translation>FIND A NEW DEVICE</translation>
    </message>
    <message>
        <source>MEGJELENÉS</source>
        <translation>APPEARANCE</translation>
    </message>
    <message>
        <source>NYOMÁSMÉRŐ</source>
        <translation>SENSORS</translation>
    </message>
    <message>
        <source>AUTO NYOMÁSTARTÁS</source>
        <translation>AUTO HOLD</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>NAPLÓ</source>
        <translation>LOG</translation>
    </message>
</context>
<context>
    <name>PinSheetForm</name>
    <message>
        <source>PIN KÓD</source>
        <translation>PIN CODE</translation>
    </message>
    <message>
        <source>MESTERJELSZÓ</source>
        <translation>MASTER PASSWORD</translation>
    </message>
    <message>
        <source>Hibás PIN, próbáld újra.</source>
        <translation>Wrong PIN, try again.</translation>
    </message>
    <message>
        <source>Hibás mesterjelszó, próbáld újra.</source>
        <translation>Wrong master password, try again.</translation>
    </message>
</context>
<context>
    <name>PinSheetView</name>
    <message>
        <source>4 jegyű PIN</source>
        <translation>4-digit PIN</translation>
    </message>
    <message>
        <source>PIN mentése ehhez az eszközhöz</source>
        <translation>Save the PIN for this device</translation>
    </message>
    <message>
        <source>Elfelejtett PIN? Mesterjelszó használata</source>
        <translation>Forgot the PIN? Use the master password</translation>
    </message>
    <message>
        <source>Mesterjelszó</source>
        <translation>Master password</translation>
    </message>
    <message>
        <source>Vissza a PIN kódhoz</source>
        <translation>Back to the PIN code</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>BELÉPÉS</source>
        <translation>LOG IN</translation>
    </message>
</context>
<context>
    <name>PresetCardView</name>
    <message>
        <source>Név</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>AKTÍV</source>
        <translation>ACTIVE</translation>
    </message>
    <message>
        <source>Első tengely (psi)</source>
        <translation>Front axle (psi)</translation>
    </message>
    <message>
        <source>Hátsó tengely (psi)</source>
        <translation>Rear axle (psi)</translation>
    </message>
    <message>
        <source>MÓDOSÍTÁS MENTÉSE</source>
        <translation>SAVE THE CHANGE</translation>
    </message>
    <message>
        <source>%1. érték neve</source>
        <translation>Name of preset %1</translation>
    </message>
    <message>
        <source>%1. érték: név kész</source>
        <translation>Preset %1: name done</translation>
    </message>
    <message>
        <source>%1. érték: név szerkesztése</source>
        <translation>Preset %1: edit name</translation>
    </message>
    <message>
        <source>%1: első tengely (psi)</source>
        <translation>%1: front axle (psi)</translation>
    </message>
    <message>
        <source>%1: hátsó tengely (psi)</source>
        <translation>%1: rear axle (psi)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Nem használható.</source>
        <translation>Unavailable.</translation>
    </message>
</context>
<context>
    <name>PresetEditor</name>
    <message>
        <source>Mentsd el előbb a módosítást</source>
        <translation>Save the change first</translation>
    </message>
    <message>
        <source>BEKAPCSOLVA – érintsd meg a kikapcsoláshoz</source>
        <translation>ON – tap to turn it off</translation>
    </message>
    <message>
        <source>KIKAPCSOLVA – érintsd meg a bekapcsoláshoz</source>
        <translation>OFF – tap to turn it on</translation>
    </message>
</context>
<context>
    <name>PresetMatch</name>
    <message>
        <source>EGYEDI</source>
        <translation>CUSTOM</translation>
    </message>
</context>
<context>
    <name>PressureBar</name>
    <message>
        <source>ELSŐ TENGELY</source>
        <translation>FRONT AXLE</translation>
    </message>
    <message>
        <source>KÖZÖS</source>
        <translation>TANK</translation>
    </message>
    <message>
        <source>HÁTSÓ TENGELY</source>
        <translation>REAR AXLE</translation>
    </message>
    <message>
        <source>Megnyitja a nyomásnaplót.</source>
        <translation>Opens the pressure log.</translation>
    </message>
</context>
<context>
    <name>PressureCardText</name>
    <message>
        <source>ERR</source>
        <translation>ERR</translation>
    </message>
    <message>
        <source>CÉLpsi: %1</source>
        <translation>TARGETpsi: %1</translation>
    </message>
</context>
<context>
    <name>PressureCardView</name>
    <message>
        <source>Megnyitja a nyomásnaplót.</source>
        <translation>Opens the pressure log.</translation>
    </message>
</context>
<context>
    <name>PressurePreset</name>
    <message>
        <source>1. ÉRTÉK</source>
        <translation>PRESET 1</translation>
    </message>
    <message>
        <source>2. ÉRTÉK</source>
        <translation>PRESET 2</translation>
    </message>
    <message>
        <source>3. ÉRTÉK</source>
        <translation>PRESET 3</translation>
    </message>
    <message>
        <source>4. ÉRTÉK</source>
        <translation>PRESET 4</translation>
    </message>
</context>
<context>
    <name>PressureSensorButton</name>
    <message>
        <source>Nem használható.</source>
        <translation>Unavailable.</translation>
    </message>
</context>
<context>
    <name>PressureSensorModel</name>
    <message>
        <source>ELSŐ TENGELY (A0)</source>
        <translation>FRONT AXLE (A0)</translation>
    </message>
    <message>
        <source>KÖZÖS (A1)</source>
        <translation>TANK (A1)</translation>
    </message>
    <message>
        <source>HÁTSÓ TENGELY (A2)</source>
        <translation>REAR AXLE (A2)</translation>
    </message>
</context>
<context>
    <name>PressureSensorSectionView</name>
    <message>
        <source>NYOMÁSMÉRŐK KALIBRÁLÁSA</source>
        <translation>PRESSURE SENSOR CALIBRATION</translation>
    </message>
    <message>
        <source>Alul az élő nyomásértékek kalibrációja után a kalibrált értékeket a „MENTÉS AZ ESZKÖZBE” gombbal tárolhatod a vezérlő EEPROM-jában (NVS).</source>
        <translation>After calibrating the live pressure readings below, store the calibrated values in the controller&apos;s EEPROM (NVS) with the “SAVE TO THE DEVICE” button.</translation>
    </message>
    <message>
        <source>MENTÉS AZ ESZKÖZBE (EEPROM)</source>
        <translation>SAVE TO THE DEVICE (EEPROM)</translation>
    </message>
</context>
<context>
    <name>PressureSensorText</name>
    <message>
        <source>Nyomásmérő modul: OK</source>
        <translation>Pressure sensor module: OK</translation>
    </message>
    <message>
        <source>Nyomásmérő modul: NEM TALÁLHATÓ</source>
        <translation>Pressure sensor module: NOT FOUND</translation>
    </message>
    <message>
        <source>Nyomásmérő modul: csatlakozz az eszközhöz</source>
        <translation>Pressure sensor module: connect to the device</translation>
    </message>
    <message>
        <source>Belső modul meghibásodás történt! Csatlakoztasd le a vezérlőt és ellenőrizd a vezérlő alaplapján az ADS1115 modul forrasztásait.</source>
        <translation>An internal module has failed! Disconnect the controller and check the solder joints of the ADS1115 module on its main board.</translation>
    </message>
    <message>
        <source>✔ Kalibráció elmentve a vezérlő EEPROM-jába</source>
        <translation>✔ Calibration saved to the controller&apos;s EEPROM</translation>
    </message>
    <message>
        <source>Nem mentett kalibrációs változtatások!</source>
        <translation>Unsaved calibration changes!</translation>
    </message>
    <message>
        <source>Minden rendben, a kalibráció megegyezik a vezérlőben tároltal.</source>
        <translation>All good: the calibration matches the one stored in the controller.</translation>
    </message>
    <message>
        <source>A szenzor most %1 psi-t mér. Biztosan nullázod?</source>
        <translation>The sensor reads %1 psi now. Zero it anyway?</translation>
    </message>
</context>
<context>
    <name>RelayStrip</name>
    <message>
        <source>R1
ELÖL FEL.</source>
        <translation>R1
FRONT UP</translation>
    </message>
    <message>
        <source>R2
ELÖL LE.</source>
        <translation>R2
FRONT DN</translation>
    </message>
    <message>
        <source>R3
HÁTUL FEL.</source>
        <translation>R3
REAR UP</translation>
    </message>
    <message>
        <source>R4
HÁTUL LE.</source>
        <translation>R4
REAR DN</translation>
    </message>
</context>
<context>
    <name>SavedDeviceCardView</name>
    <message>
        <source>AKTÍV</source>
        <translation>ACTIVE</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>PIN módosítása: %1</source>
        <translation>Change PIN: %1</translation>
    </message>
    <message>
        <source>%1 törlése</source>
        <translation>Delete %1</translation>
    </message>
</context>
<context>
    <name>SavedDevicesSectionView</name>
    <message>
        <source>Nincs mentett eszköz</source>
        <translation>No saved device</translation>
    </message>
    <message>
        <source>Koppints a nagyító ikonra vagy az „ÚJ ESZKÖZ KERESÉSE” fülre.</source>
        <translation>Tap the magnifier icon or the “FIND A NEW DEVICE” tab.</translation>
    </message>
</context>
<context>
    <name>SavedDevicesText</name>
    <message>
        <source>Autó: %1</source>
        <translation>Car: %1</translation>
    </message>
    <message>
        <source>LECSATLAKOZÁS</source>
        <translation>DISCONNECT</translation>
    </message>
    <message>
        <source>CSATLAKOZÁS</source>
        <translation>CONNECT</translation>
    </message>
    <message>
        <source>A korábbi eszközlista nem olvasható – külön fájlba mentve.</source>
        <translation>The earlier device list is unreadable – saved to a file of its own.</translation>
    </message>
    <message>
        <source>„%1” keresése…</source>
        <translation>Looking for “%1”…</translation>
    </message>
    <message>
        <source>„%1” nincs a közelben vagy ki van kapcsolva. Próbáld újra!</source>
        <translation>“%1” is not in range or is switched off. Try again!</translation>
    </message>
    <message>
        <source>A változás nincs elmentve (a beállítások nem írhatók) – a következő változáskor újrapróbálom.</source>
        <translation>The change is not saved (the settings cannot be written) – retrying at the next change.</translation>
    </message>
</context>
<context>
    <name>ScanResultCardView</name>
    <message>
        <source>PÁROSÍTÁS</source>
        <translation>PAIR</translation>
    </message>
    <message>
        <source>Párosítás: %1</source>
        <translation>Pair: %1</translation>
    </message>
</context>
<context>
    <name>ScanResultsModel</name>
    <message>
        <source>Jelerősség: %1 dBm</source>
        <translation>Signal: %1 dBm</translation>
    </message>
    <message>
        <source>Jelerősség: ismeretlen</source>
        <translation>Signal: unknown</translation>
    </message>
</context>
<context>
    <name>ScanSection</name>
    <message>
        <source>BLUETOOTH KERESÉS INDÍTÁSA</source>
        <translation>START BLUETOOTH SCAN</translation>
    </message>
    <message>
        <source>KERESÉS FOLYAMATBAN...</source>
        <translation>SCANNING...</translation>
    </message>
    <message>
        <source>Nincs találat. Nyomd meg a keresés gombot!</source>
        <translation>Nothing found. Press the scan button!</translation>
    </message>
    <message>
        <source>Keresés a közelben lévő Zarvek Air Ride eszközökre...</source>
        <translation>Looking for Zarvek Air Ride devices nearby...</translation>
    </message>
    <message>
        <source>A Bluetooth-adapter ki van kapcsolva. Kapcsold be, majd nyomd meg a keresés gombot!</source>
        <translation>The Bluetooth adapter is off. Turn it on, then press the scan button!</translation>
    </message>
    <message>
        <source>„%1” nem található – nincs a közelben vagy ki van kapcsolva. Keresd újra!</source>
        <translation>“%1” was not found – it is out of range or switched off. Scan again!</translation>
    </message>
</context>
<context>
    <name>SecretServiceCredentialStore</name>
    <message>
        <source>Zarvek Air Ride – vezérlő PIN-kódja (%1)</source>
        <translation>Zarvek Air Ride – controller PIN (%1)</translation>
    </message>
</context>
<context>
    <name>SensorCalCardView</name>
    <message>
        <source>Mért feszültség</source>
        <translation>Measured voltage</translation>
    </message>
    <message>
        <source>Nullpont (0 psi)</source>
        <translation>Zero point (0 psi)</translation>
    </message>
    <message>
        <source>Meredekség</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>1) Nyomásmentes rendszernél (0 psi) nyomd meg a NULLPONT gombot.
2) Töltsd fel teljesen ismert nyomásra (pl. régi mérőórád szerint), írd be az értéket, majd nyomd meg a VÉGPONT gombot.</source>
        <translation>1) With the system at no pressure (0 psi), press the ZERO button.
2) Fill it to a known pressure (e.g. by your old gauge), type in the value, then press the SPAN button.</translation>
    </message>
    <message>
        <source>NULLPONT</source>
        <translation>ZERO</translation>
    </message>
    <message>
        <source>ALAPÉRTÉK</source>
        <translation>DEFAULT</translation>
    </message>
    <message>
        <source>Referencia nyomás (psi)</source>
        <translation>Reference pressure (psi)</translation>
    </message>
    <message>
        <source>VÉGPONT</source>
        <translation>SPAN</translation>
    </message>
    <message>
        <source>NULLÁZÁS</source>
        <translation>ZERO IT</translation>
    </message>
    <message>
        <source>MÉGSE</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: ismert nyomás (psi)</source>
        <translation>%1: known pressure (psi)</translation>
    </message>
    <message>
        <source>Nem használható.</source>
        <translation>Unavailable.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>Zarvek Air Ride légrugó-vezérlő</source>
        <translation>Zarvek Air Ride air suspension control</translation>
    </message>
    <message>
        <source>Ez a súgó.</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>Kiírja a program verzióját.</source>
        <translation>Prints the program&apos;s version.</translation>
    </message>
    <message>
        <source>A beépített szimulált vezérlőkkel indul.</source>
        <translation>Starts on the built-in simulated controllers.</translation>
    </message>
    <message>
        <source>A Zarvek Air Ride már fut: az ablaka előtérbe került.</source>
        <translation>Zarvek Air Ride is already running: its window was brought to the front.</translation>
    </message>
    <message>
        <source>A Zarvek Air Ride már fut (%1. folyamat), de nem válaszol; ez a példány nem indul el.</source>
        <translation>Zarvek Air Ride is already running (process %1) but does not answer; this one does not start.</translation>
    </message>
    <message>
        <source>A szimulált vezérlők lassú szivárgása psi/órában: első tengely, tartály, hátsó tengely.</source>
        <translation>A slow leak of the simulated controllers in psi/h: front axle, tank, rear axle.</translation>
    </message>
    <message>
        <source>ELSŐ,TARTÁLY,HÁTSÓ</source>
        <translation>FRONT,TANK,REAR</translation>
    </message>
    <message>
        <source>--simulator-leak: három nemnegatív szám kell, például 6,0,0</source>
        <translation>--simulator-leak: needs three non-negative numbers, for example 6,0,0</translation>
    </message>
    <message>
        <source>Csak ezt a Bluetooth-adaptert használja, és megvárja, amíg bekapcsolják (alapból az első bekapcsoltat).</source>
        <translation>Use only this Bluetooth adapter, waiting for it to be switched on (default: the first one switched on).</translation>
    </message>
    <message>
        <source>--adapter: adapternév kell, ahogy a BlueZ adja, például hci1</source>
        <translation>--adapter: needs an adapter name as BlueZ gives it, such as hci1</translation>
    </message>
    <message>
        <source>Az --adapter és a --simulator kizárja egymást.</source>
        <translation>--adapter and --simulator exclude each other.</translation>
    </message>
</context>
<context>
    <name>SpokenText</name>
    <message>
        <source>nincs adat</source>
        <translation>no reading</translation>
    </message>
    <message>
        <source>nyomásmérő hiba</source>
        <translation>pressure sensor fault</translation>
    </message>
    <message>
        <source>%1 psi</source>
        <translation>%1 psi</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, cél: %1 psi</source>
        <translation>, target: %1 psi</translation>
    </message>
    <message>
        <source>bekapcsolva</source>
        <translation>on</translation>
    </message>
    <message>
        <source>kikapcsolva</source>
        <translation>off</translation>
    </message>
    <message>
        <source>nincs kapcsolat</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>keresés</source>
        <translation>searching</translation>
    </message>
    <message>
        <source>csatlakozás</source>
        <translation>connecting</translation>
    </message>
    <message>
        <source>PIN ellenőrzése</source>
        <translation>checking the PIN</translation>
    </message>
    <message>
        <source>aktív, %1</source>
        <translation>active, %1</translation>
    </message>
    <message>
        <source>hiba</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Kapcsolat: %1</source>
        <translation>Connection: %1</translation>
    </message>
    <message>
        <source>Autónév: %1, szerkesztés</source>
        <translation>Car name: %1, edit</translation>
    </message>
</context>
<context>
    <name>StatusBadgeText</name>
    <message>
        <source>OFFLINE</source>
        <translation>OFFLINE</translation>
    </message>
    <message>
        <source>KERESÉS</source>
        <translation>SCAN</translation>
    </message>
    <message>
        <source>CSATL...</source>
        <translation>CONN...</translation>
    </message>
    <message>
        <source>PIN...</source>
        <translation>PIN...</translation>
    </message>
    <message>
        <source>AKTÍV</source>
        <translation>ACTIVE</translation>
    </message>
    <message>
        <source>HIBA</source>
        <translation>ERROR</translation>
    </message>
</context>
</TS>
