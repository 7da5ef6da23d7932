<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CalendarPanel</name>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Wochentag</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Day of the month</source>
        <translation>Tag des Monats</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
</context>
<context>
    <name>CreditsPanel</name>
    <message>
        <source>Credits</source>
        <translation>Autoren</translation>
    </message>
    <message>
        <source>Created By:  %1</source>
        <translation>Erstellt vom %1</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Adresse: %1</translation>
    </message>
    <message>
        <source>I think this small program helped you a lot!! If any problem persists, please don&apos;t hesitate to contact me by my E-mail: %1    Ph: %2</source>
        <extracomment>%1 is the e-mail address, %2 the telephone number.</extracomment>
        <translation>Ich hoffe, dieses kleine Programm hat Ihnen sehr geholfen!! Sollte ein Problem bestehen bleiben, schreiben Sie mir gern eine E-Mail: %1    Tel.: %2</translation>
    </message>
    <message>
        <source>Photo:</source>
        <translation>Foto:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>EditorPanel</name>
    <message>
        <source>Name of the File!!!</source>
        <extracomment>What the box of the file&apos;s name holds until the user types the name over it.</extracomment>
        <translation>Dateiname!!!</translation>
    </message>
    <message>
        <source>Path to store the file in!!!</source>
        <extracomment>What the box of the folder holds until the user types or picks one.</extracomment>
        <translation>Speicherort!!!</translation>
    </message>
    <message>
        <source>The document could not be saved.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Texteditor</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>Neue Datei</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Normal</source>
        <extracomment>Takes the text back to the plain look: no bold, italic, underline or strikeout.</extracomment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Font Face</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Document text</source>
        <translation>Dokumenttext</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Dateifilter</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Folder to store the file in</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Document path</source>
        <translation>Dokumentpfad</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>The document could not be opened.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The browser does not list it: it is hidden or not a plain file, or its folder can&apos;t be read.</source>
        <translation>Die Dateiliste zeigt es nicht an: Es ist versteckt oder keine normale Datei, oder sein Ordner lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The program ended without saving the text typed into a new document.

Bring the text back into the editor?</source>
        <translation>Das Programm wurde beendet, ohne den Text eines neuen Dokuments zu speichern.

Den Text im Editor wiederherstellen?</translation>
    </message>
    <message>
        <source>The program ended without saving the changes to the document

%1

Bring the changed text back into the editor?</source>
        <translation>Das Programm wurde beendet, ohne die Änderungen an diesem Dokument zu speichern:

%1

Den geänderten Text im Editor wiederherstellen?</translation>
    </message>
    <message>
        <source>The text could not be brought back.</source>
        <translation>Der Text konnte nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>There is not enough memory to hold it.</source>
        <translation>Dafür ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>Save changes to the document?</source>
        <translation>Änderungen am Dokument speichern?</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>%1 wird geöffnet …</translation>
    </message>
    <message>
        <source>Nothing was saved: type the name of the file into the box &quot;%1&quot;.</source>
        <extracomment>%1 is what the box of the file&apos;s name holds before anything is typed into it.</extracomment>
        <translation>Es wurde nichts gespeichert: Geben Sie den Dateinamen in das Feld „%1“ ein.</translation>
    </message>
    <message>
        <source>Nothing was saved: type or pick the folder to store the file in, in the box &quot;%1&quot;.</source>
        <extracomment>%1 is what the box of the folder holds before anything is typed into it.</extracomment>
        <translation>Es wurde nichts gespeichert: Geben Sie im Feld „%1“ den Zielordner ein oder wählen Sie ihn aus.</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 existiert bereits. Ersetzen?</translation>
    </message>
    <message>
        <source>Nothing was saved: this document has no file yet. Use &quot;%1&quot; and &quot;%2&quot; to store it.</source>
        <extracomment>%1 and %2 are the captions of the buttons &quot;Save File&quot; and &quot;Save&quot;.</extracomment>
        <translation>Es wurde nichts gespeichert: Dieses Dokument wurde noch nicht gespeichert. Verwenden Sie dafür „%1“ und dann „%2“.</translation>
    </message>
    <message>
        <source>%1

This file was changed on disk by another program since it was opened or last saved. Overwrite it with the text of the editor?</source>
        <translation>%1

Diese Datei wurde seit dem Öffnen oder dem letzten Speichern von einem anderen Programm geändert. Mit dem Text aus dem Editor überschreiben?</translation>
    </message>
    <message>
        <source>The document&apos;s character set, one byte a character as in the file it was read from, can&apos;t hold these characters:

%1

Save the document as UTF-8 instead? No saves nothing.</source>
        <translation>Die Zeichenkodierung des Dokuments (ein Byte pro Zeichen, wie in der Datei, aus der es stammt) kann diese Zeichen nicht darstellen:

%1

Das Dokument stattdessen als UTF-8 speichern? Bei „Nein“ wird nichts gespeichert.</translation>
    </message>
    <message>
        <source>Specify the Font Name</source>
        <translation>Name der Schriftart:</translation>
    </message>
    <message>
        <source>Specify the size of the text</source>
        <translation>Schriftgröße (Punkt):</translation>
    </message>
    <message>
        <source>Enter a color number from 1 to 15</source>
        <translation>Farbnummer (1 bis 15):</translation>
    </message>
    <message>
        <source>The text takes %1 bytes in the editor, which opens documents of at most %2 bytes: saved, it could not be opened again. Take some of it out first.</source>
        <extracomment>%1 and %2 are numbers of bytes.</extracomment>
        <translation>Der Text belegt im Editor %1 Bytes, der Editor öffnet aber nur Dokumente mit höchstens %2 Bytes: Gespeichert ließe er sich nicht wieder öffnen. Kürzen Sie ihn zuerst.</translation>
    </message>
    <message>
        <source>Find what?</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Finding &quot;%1&quot;…</source>
        <extracomment>The progress box of a long search; %1 is the text to find.</extracomment>
        <translation>„%1“ wird gesucht …</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>%1 wird gespeichert …</translation>
    </message>
</context>
<context>
    <name>FileManagerPanel</name>
    <message>
        <source>Windows Explorer Options</source>
        <translation>Windows-Explorer-Optionen</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Delete Selected Folder</source>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Delete Selected File</source>
        <translation>Datei löschen</translation>
    </message>
    <message>
        <source>File&apos;s Date and Time of Creation or Modification:</source>
        <translation>Erstellt oder geändert am:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>File Copy:</source>
        <translation>Datei kopieren:</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Quelle:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Datei kopieren</translation>
    </message>
    <message>
        <source>Rename File or Folder:</source>
        <translation>Datei/Ordner umbenennen:</translation>
    </message>
    <message>
        <source>Path with old name</source>
        <translation>Alter Pfad</translation>
    </message>
    <message>
        <source>Path with new name</source>
        <translation>Neuer Pfad</translation>
    </message>
    <message>
        <source>Rename File or Folder</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>The folder could not be opened.</source>
        <translation>Der Ordner konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>It is not a folder that may be read.</source>
        <translation>Es ist kein lesbarer Ordner.</translation>
    </message>
    <message>
        <source>Type the Name of the Folder!</source>
        <translation>Name des neuen Ordners:</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>Are you sure to delete %1</source>
        <translation>Möchten Sie %1 wirklich löschen?</translation>
    </message>
    <message>
        <source>%1 can&apos;t be moved to the trash: its drive has none.

Delete it for good?</source>
        <translation>%1 kann nicht in den Papierkorb verschoben werden, weil sein Laufwerk keinen hat.

Endgültig löschen?</translation>
    </message>
    <message>
        <source>%1 already exists.

Replace it?</source>
        <translation>%1 ist bereits vorhanden.

Ersetzen?</translation>
    </message>
    <message>
        <source>Copying %1…</source>
        <translation>%1 wird kopiert …</translation>
    </message>
    <message>
        <source>%1 can&apos;t be moved to the trash.

%2

Delete it for good?</source>
        <extracomment>%1 is the file&apos;s path; %2 the trash&apos;s reason, a sentence.</extracomment>
        <translation>%1 kann nicht in den Papierkorb verschoben werden.

%2

Endgültig löschen?</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Start-up date</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Open CD Door</source>
        <translation>CD auswerfen</translation>
    </message>
    <message>
        <source>Close CD Door</source>
        <translation>Fach schließen</translation>
    </message>
    <message>
        <source>On Top</source>
        <translation>Immer sichtbar</translation>
    </message>
    <message>
        <source>Exit Info</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Texteditor</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Image Viewer</source>
        <translation>Bildbetrachter</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Autoren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>You have worked for %1</source>
        <extracomment>%1 is the time worked, as hours, minutes and seconds: 01:25:09.</extracomment>
        <translation>Ihre Arbeitszeit: %1</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Die Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>There is no file or folder of that name.</source>
        <translation>Es gibt keine Datei und keinen Ordner mit diesem Namen.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <extracomment>The window&apos;s title names a new document so until it is saved.</extracomment>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>ImageViewerPanel</name>
    <message>
        <source>Image Viewer</source>
        <translation>Bildbetrachter</translation>
    </message>
    <message>
        <source>Picture path</source>
        <translation>Bildpfad</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>Directories:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Drives:</source>
        <translation>Laufwerke:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Image:</source>
        <translation>Bild:</translation>
    </message>
    <message>
        <source>&amp;Show Image</source>
        <extracomment>The letter after &amp; is the button&apos;s access key (Alt with that letter).</extracomment>
        <translation>Bild an&amp;zeigen</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Bild anzeigen</translation>
    </message>
    <message>
        <source>Drawing %1…</source>
        <translation>%1 wird geladen …</translation>
    </message>
</context>
<context>
    <name>StatisticsPanel</name>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Number of Values</source>
        <translation>Anzahl der Werte</translation>
    </message>
    <message>
        <source>Enter Number</source>
        <translation>Zahl eingeben</translation>
    </message>
    <message>
        <source>Accept Number</source>
        <translation>Zahl übernehmen</translation>
    </message>
    <message>
        <source>Compute</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>New Sequence</source>
        <translation>Neue Reihe</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Standard Deviation</source>
        <translation>Standardabweichung</translation>
    </message>
</context>
<context>
    <name>credits</name>
    <message>
        <source>The %1 project</source>
        <extracomment>%1 is the program&apos;s name, which stays as it is.</extracomment>
        <translation>Projekt %1</translation>
    </message>
    <message>
        <source>the project&apos;s source repository (see the README)</source>
        <translation>Quelltext-Repository des Projekts (siehe README)</translation>
    </message>
    <message>
        <source>not listed</source>
        <extracomment>Where a telephone number would stand.</extracomment>
        <translation>nicht angegeben</translation>
    </message>
</context>
<context>
    <name>editor</name>
    <message>
        <source>The document could not be opened.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>It holds %1 bytes; the editing box takes at most %2.</source>
        <translation>Es ist %1 Byte groß; das Textfeld fasst höchstens %2.</translation>
    </message>
    <message>
        <source>The document could not be saved.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The recovery copy could not be written.</source>
        <translation>Die Wiederherstellungskopie konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The recovery copy could not be read.</source>
        <translation>Die Wiederherstellungskopie konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>It is not a whole recovery copy.</source>
        <translation>Es ist keine vollständige Wiederherstellungskopie.</translation>
    </message>
    <message>
        <source>There is not enough memory to hold it.</source>
        <translation>Dafür ist nicht genug Speicher frei.</translation>
    </message>
</context>
<context>
    <name>editor::RecoveryKeeper</name>
    <message>
        <source>Recovery copies of the unsaved text can&apos;t be kept: the last one written whole stays as it was. Save the text to keep it safe.</source>
        <translation>Wiederherstellungskopien des ungespeicherten Textes können nicht angelegt werden: Die letzte vollständig geschriebene bleibt, wie sie war. Speichern Sie den Text, um ihn zu sichern.</translation>
    </message>
</context>
<context>
    <name>filemanager</name>
    <message>
        <source>The file could not be copied.</source>
        <translation>Die Datei konnte nicht kopiert werden.</translation>
    </message>
    <message>
        <source>The source and the destination are the same file.</source>
        <translation>Quelle und Ziel sind dieselbe Datei.</translation>
    </message>
    <message>
        <source>The destination is a link to a file that does not exist.</source>
        <translation>Das Ziel ist eine Verknüpfung auf eine Datei, die es nicht gibt.</translation>
    </message>
    <message>
        <source>The copy was cancelled; nothing was written.</source>
        <translation>Das Kopieren wurde abgebrochen; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1 (the new path lies on another drive, where the item can&apos;t be moved; it stays where it was)</source>
        <extracomment>%1 is the system&apos;s reason, a fragment without a full stop.</extracomment>
        <translation>%1 (der neue Pfad liegt auf einem anderen Laufwerk, auf das das Element nicht verschoben werden kann; es bleibt, wo es ist)</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Der Ordner konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The folder could not be deleted.</source>
        <translation>Der Ordner konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>The file could not be deleted.</source>
        <translation>Die Datei konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>The item could not be renamed or moved.</source>
        <translation>Das Element konnte nicht umbenannt oder verschoben werden.</translation>
    </message>
    <message>
        <source>The file&apos;s date could not be read.</source>
        <translation>Das Datum der Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file could not be moved to the trash.</source>
        <translation>Die Datei konnte nicht in den Papierkorb verschoben werden.</translation>
    </message>
</context>
<context>
    <name>lists::NameListModel</name>
    <message>
        <source>Reading…</source>
        <translation>Wird gelesen …</translation>
    </message>
</context>
<context>
    <name>pictures</name>
    <message>
        <source>The BMP file is damaged: its headers give sizes that don&apos;t fit in the file.</source>
        <translation>Die BMP-Datei ist beschädigt: Ihre Kopfdaten nennen Größen, die nicht in die Datei passen.</translation>
    </message>
    <message>
        <source>There is not enough memory to show the picture.</source>
        <translation>Es ist nicht genug Speicher frei, um das Bild anzuzeigen.</translation>
    </message>
    <message>
        <source>The drawing was cancelled.</source>
        <translation>Das Zeichnen wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The JPEG picture has more scans than a picture may take the time to decode.</source>
        <translation>Das JPEG-Bild hat zu viele Durchläufe, um in der Zeit dekodiert zu werden, die einem Bild zusteht.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 × %2 pixels.</source>
        <translation>Das Bild ist zu groß zum Anzeigen: %1 × %2 Pixel.</translation>
    </message>
    <message>
        <source>The JPEG picture would take more memory to decode than a picture is allowed.</source>
        <translation>Das JPEG-Bild bräuchte zum Dekodieren mehr Speicher, als einem Bild zusteht.</translation>
    </message>
    <message>
        <source>The file is not a BMP, icon, GIF, JPEG or Windows metafile picture.</source>
        <translation>Die Datei ist kein Bild im Format BMP, Symbol, GIF, JPEG oder Windows-Metadatei.</translation>
    </message>
    <message>
        <source>The metafile is too large to show: %1 MB.</source>
        <translation>Die Metadatei ist zu groß zum Anzeigen: %1 MB.</translation>
    </message>
    <message>
        <source>There is no room to show the picture.</source>
        <translation>Es ist kein Platz, um das Bild anzuzeigen.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>The picture could not be shown.</source>
        <translation>Das Bild konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>The picture box is too large: %1 × %2 pixels.</source>
        <translation>Das Bildfeld ist zu groß: %1 × %2 Pixel.</translation>
    </message>
    <message>
        <source>The metafile is damaged: %1.</source>
        <extracomment>%1 is what is wrong with the file, such as &quot;its header is cut short&quot;.</extracomment>
        <translation>Die Metadatei ist beschädigt: %1.</translation>
    </message>
    <message>
        <source>The file is not a Windows metafile.</source>
        <translation>Die Datei ist keine Windows-Metadatei.</translation>
    </message>
    <message>
        <source>The metafile is empty.</source>
        <translation>Die Metadatei ist leer.</translation>
    </message>
    <message>
        <source>its header is cut short</source>
        <translation>ihre Kopfdaten sind unvollständig</translation>
    </message>
    <message>
        <source>its records end without an end-of-file record</source>
        <translation>ihre Datensätze enden ohne einen Dateiende-Datensatz</translation>
    </message>
    <message>
        <source>its last record is cut short</source>
        <translation>ihr letzter Datensatz ist unvollständig</translation>
    </message>
    <message>
        <source>it has more than %1 records</source>
        <translation>sie hat mehr als %1 Datensätze</translation>
    </message>
    <message>
        <source>its record %1 has an impossible size</source>
        <translation>ihr Datensatz %1 hat eine unmögliche Größe</translation>
    </message>
    <message>
        <source>its record %1 runs past the end of the file</source>
        <translation>ihr Datensatz %1 reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>A shape of the metafile has more than %1 points; it is drawn as far as it got.</source>
        <translation>Eine Form der Metadatei hat mehr als %1 Punkte; das Bild wird bis dorthin gezeichnet.</translation>
    </message>
    <message>
        <source>The metafile asks for more drawing than a picture is allowed; it is drawn as far as it got.</source>
        <translation>Die Metadatei verlangt mehr Zeichenarbeit, als einem Bild zusteht; das Bild wird bis dorthin gezeichnet.</translation>
    </message>
    <message>
        <source>The metafile&apos;s clip region grows past %1 rectangles; it is drawn as far as it got.</source>
        <translation>Der Zeichenbereich der Metadatei wächst über %1 Rechtecke hinaus; das Bild wird bis dorthin gezeichnet.</translation>
    </message>
    <message>
        <source>The GIF file takes longer to read than a picture is allowed.</source>
        <translation>Das Lesen der GIF-Datei dauert länger, als einem Bild zusteht.</translation>
    </message>
    <message>
        <source>The GIF file is cut short: it ends before the pixels of its picture.</source>
        <translation>Die GIF-Datei ist unvollständig: Sie endet vor den Pixeln ihres Bildes.</translation>
    </message>
    <message>
        <source>The GIF file is damaged: it holds no picture that can be read.</source>
        <translation>Die GIF-Datei ist beschädigt: Sie enthält kein lesbares Bild.</translation>
    </message>
    <message>
        <source>The GIF file holds no picture.</source>
        <translation>Die GIF-Datei enthält kein Bild.</translation>
    </message>
    <message>
        <source>The GIF file is damaged: its picture has no pixels.</source>
        <translation>Die GIF-Datei ist beschädigt: Ihr Bild hat keine Pixel.</translation>
    </message>
    <message>
        <source>The BMP holds a PNG picture, which is not shown.</source>
        <translation>Die BMP-Datei enthält ein PNG-Bild; solche Dateien werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>The BMP holds a JPEG picture, which is not shown.</source>
        <translation>Die BMP-Datei enthält ein JPEG-Bild; solche Dateien werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>The BMP is compressed with OS/2&apos;s Huffman coding, which is not shown.</source>
        <translation>Die BMP-Datei ist mit der Huffman-Kodierung von OS/2 komprimiert; solche Dateien werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>This is a %1-bit BMP, which is not shown.</source>
        <translation>Dies ist eine %1-Bit-BMP-Datei; solche Dateien werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>The BMP is compressed by a method that is not known here.</source>
        <translation>Die BMP-Datei ist mit einem unbekannten Verfahren komprimiert.</translation>
    </message>
    <message>
        <source>This icon&apos;s entries are all damaged.</source>
        <translation>Alle Bilder dieser Symboldatei sind beschädigt.</translation>
    </message>
    <message>
        <source>This is a %1-bit JPEG picture, which is not shown.</source>
        <translation>Dies ist ein %1-Bit-JPEG-Bild; solche Bilder werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>The JPEG picture is coded in a way that is not shown (lossless or hierarchical).</source>
        <translation>Das JPEG-Bild ist auf eine Art kodiert, die nicht angezeigt wird (verlustfrei oder hierarchisch).</translation>
    </message>
    <message>
        <source>The JPEG picture is damaged.</source>
        <translation>Das JPEG-Bild ist beschädigt.</translation>
    </message>
    <message>
        <source>The PNG picture is damaged.</source>
        <translation>Das PNG-Bild ist beschädigt.</translation>
    </message>
    <message>
        <source>The file ends before the picture does.</source>
        <translation>Die Datei endet, bevor das Bild zu Ende ist.</translation>
    </message>
    <message>
        <source>The BMP has more runs of pixels than a picture may take the time to decode.</source>
        <translation>Die BMP-Datei hat zu viele Pixelfolgen, um in der Zeit dekodiert zu werden, die einem Bild zusteht.</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 The file&apos;s former contents are kept in %2.</source>
        <extracomment>%1 is why the saving failed, a sentence; %2 the path of the copy of the old contents.</extracomment>
        <translation>%1 Der frühere Inhalt der Datei bleibt in %2 erhalten.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is not a regular file but a device, a named pipe or a socket, which is never opened as a file.</source>
        <translation>Es ist keine gewöhnliche Datei, sondern ein Gerät, eine benannte Pipe oder ein Socket, und wird nie als Datei geöffnet.</translation>
    </message>
</context>
<context>
    <name>platform::LongWork</name>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen …</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>Die Version des Programms anzeigen und beenden.</translation>
    </message>
    <message>
        <source>%1: a text editor, a statistics calculator, a file manager, an image viewer and a calendar in one window.</source>
        <extracomment>%1 is the program&apos;s name, which stays as it is.</extracomment>
        <translation>%1: ein Texteditor, ein Statistikrechner, eine Dateiverwaltung, ein Bildbetrachter und ein Kalender in einem Fenster.</translation>
    </message>
    <message>
        <source>FILE</source>
        <extracomment>The name of the argument in the help&apos;s first line, and in the list of arguments.</extracomment>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>A file or folder to open: a folder in the file manager, a BMP, ICO, WMF, GIF or JPEG picture in the image viewer, any other file in the text editor.</source>
        <translation>Eine Datei oder ein Ordner zum Öffnen: ein Ordner in der Dateiverwaltung, ein BMP-, ICO-, WMF-, GIF- oder JPEG-Bild im Bildbetrachter, jede andere Datei im Texteditor.</translation>
    </message>
    <message>
        <source>%1: %2: there is no file or folder of that name</source>
        <extracomment>%1 is the program&apos;s command, fiveinone; %2 the path as given.</extracomment>
        <translation>%1: %2: Datei oder Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos;.</source>
        <extracomment>%1 is the program&apos;s command, fiveinone; %2 what is wrong with the command line.</extracomment>
        <translation>%1: %2
„%1 --help“ liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>%1: there is no display to show the window on</source>
        <extracomment>%1 is the program&apos;s command, fiveinone.</extracomment>
        <translation>%1: Kein Display gefunden, auf dem das Fenster angezeigt werden kann</translation>
    </message>
    <message>
        <source>The working folder can&apos;t be found (%1), so no path relative to it can be opened.</source>
        <extracomment>%1 is the system&apos;s reason, a fragment without a full stop.</extracomment>
        <translation>Der Arbeitsordner ist nicht auffindbar (%1), daher lässt sich kein Pfad relativ zu ihm öffnen.</translation>
    </message>
    <message>
        <source>%1: %2: %3</source>
        <extracomment>%1 is the program&apos;s command, fiveinone; %2 the path as given; %3 why it is refused.</extracomment>
        <translation>%1: %2: %3</translation>
    </message>
    <message>
        <source>The working folder lies deeper than the system can name in a path (%1 bytes with the file&apos;s name, of at most %2), so no path relative to it can be opened. Start the program from a folder higher up.</source>
        <extracomment>%1 and %2 are numbers of bytes.</extracomment>
        <translation>Der Arbeitsordner liegt tiefer, als das System in einem Pfad benennen kann (%1 Bytes mit dem Dateinamen, höchstens %2), daher lässt sich kein Pfad relativ zu ihm öffnen. Starten Sie das Programm aus einem weiter oben liegenden Ordner.</translation>
    </message>
</context>
</TS>
