<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CalendarPanel</name>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Jour de la semaine</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Day of the month</source>
        <translation>Jour du mois</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
</context>
<context>
    <name>CreditsPanel</name>
    <message>
        <source>Credits</source>
        <translation>Crédits</translation>
    </message>
    <message>
        <source>Created By:  %1</source>
        <translation>Créé par %1</translation>
    </message>
    <message>
        <source>Address: %1</source>
        <translation>Adresse&#xa0;: %1</translation>
    </message>
    <message>
        <source>I think this small program helped you a lot!! If any problem persists, please don&apos;t hesitate to contact me by my E-mail: %1    Ph: %2</source>
        <extracomment>%1 is the e-mail address, %2 the telephone number.</extracomment>
        <translation>J’espère que ce petit programme vous a beaucoup aidé&#xa0;!! Si un problème persiste, n’hésitez pas à me contacter par courriel&#xa0;: %1    Tél.&#xa0;: %2</translation>
    </message>
    <message>
        <source>Photo:</source>
        <translation>Photo&#xa0;:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>EditorPanel</name>
    <message>
        <source>Name of the File!!!</source>
        <extracomment>What the box of the file&apos;s name holds until the user types the name over it.</extracomment>
        <translation>Nom du fichier&#xa0;!!!</translation>
    </message>
    <message>
        <source>Path to store the file in!!!</source>
        <extracomment>What the box of the folder holds until the user types or picks one.</extracomment>
        <translation>Emplacement&#xa0;!!!</translation>
    </message>
    <message>
        <source>The document could not be saved.</source>
        <translation>Impossible d’enregistrer le document.</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Éditeur de texte</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Barré</translation>
    </message>
    <message>
        <source>Normal</source>
        <extracomment>Takes the text back to the plain look: no bold, italic, underline or strikeout.</extracomment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Font Face</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Document text</source>
        <translation>Texte du document</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Filtre de fichiers</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Folder to store the file in</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Document path</source>
        <translation>Chemin du document</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>The document could not be opened.</source>
        <translation>Impossible d’ouvrir le document.</translation>
    </message>
    <message>
        <source>The browser does not list it: it is hidden or not a plain file, or its folder can&apos;t be read.</source>
        <translation>La liste des fichiers ne l’affiche pas&#xa0;: il est caché ou n’est pas un fichier ordinaire, ou son dossier est illisible.</translation>
    </message>
    <message>
        <source>The program ended without saving the text typed into a new document.

Bring the text back into the editor?</source>
        <translation>Le programme s’est arrêté sans enregistrer le texte saisi dans un nouveau document.

Récupérer ce texte dans l’éditeur&#xa0;?</translation>
    </message>
    <message>
        <source>The program ended without saving the changes to the document

%1

Bring the changed text back into the editor?</source>
        <translation>Le programme s’est arrêté sans enregistrer les modifications du document

%1

Récupérer le texte modifié dans l’éditeur&#xa0;?</translation>
    </message>
    <message>
        <source>The text could not be brought back.</source>
        <translation>Impossible de récupérer le texte.</translation>
    </message>
    <message>
        <source>There is not enough memory to hold it.</source>
        <translation>Il n’y a pas assez de mémoire pour le contenir.</translation>
    </message>
    <message>
        <source>Save changes to the document?</source>
        <translation>Enregistrer les modifications du document&#xa0;?</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>Ouverture de %1…</translation>
    </message>
    <message>
        <source>Nothing was saved: type the name of the file into the box &quot;%1&quot;.</source>
        <extracomment>%1 is what the box of the file&apos;s name holds before anything is typed into it.</extracomment>
        <translation>Rien n’a été enregistré&#xa0;: saisissez le nom du fichier dans la zone «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Nothing was saved: type or pick the folder to store the file in, in the box &quot;%1&quot;.</source>
        <extracomment>%1 is what the box of the folder holds before anything is typed into it.</extracomment>
        <translation>Rien n’a été enregistré&#xa0;: saisissez ou choisissez le dossier de destination dans la zone «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 existe déjà. Le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Nothing was saved: this document has no file yet. Use &quot;%1&quot; and &quot;%2&quot; to store it.</source>
        <extracomment>%1 and %2 are the captions of the buttons &quot;Save File&quot; and &quot;Save&quot;.</extracomment>
        <translation>Rien n’a été enregistré&#xa0;: ce document n’a encore jamais été enregistré. Utilisez «&#xa0;%1&#xa0;» puis «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>%1

This file was changed on disk by another program since it was opened or last saved. Overwrite it with the text of the editor?</source>
        <translation>%1

Ce fichier a été modifié sur le disque par un autre programme depuis son ouverture ou son dernier enregistrement. Le remplacer par le texte de l’éditeur&#xa0;?</translation>
    </message>
    <message>
        <source>The document&apos;s character set, one byte a character as in the file it was read from, can&apos;t hold these characters:

%1

Save the document as UTF-8 instead? No saves nothing.</source>
        <translation>L’encodage du document (un octet par caractère, comme dans le fichier d’origine) ne permet pas d’écrire ces caractères&#xa0;:

%1

Enregistrer plutôt le document en UTF-8&#xa0;? «&#xa0;Non&#xa0;» n’enregistre rien.</translation>
    </message>
    <message>
        <source>Specify the Font Name</source>
        <translation>Nom de la police&#xa0;:</translation>
    </message>
    <message>
        <source>Specify the size of the text</source>
        <translation>Taille de police (points)&#xa0;:</translation>
    </message>
    <message>
        <source>Enter a color number from 1 to 15</source>
        <translation>Numéro de couleur (1 à 15)&#xa0;:</translation>
    </message>
    <message>
        <source>The text takes %1 bytes in the editor, which opens documents of at most %2 bytes: saved, it could not be opened again. Take some of it out first.</source>
        <extracomment>%1 and %2 are numbers of bytes.</extracomment>
        <translation>Le texte occupe %1 octets dans l’éditeur, qui n’ouvre que des documents d’au plus %2 octets&#xa0;: enregistré, il ne pourrait plus être rouvert. Raccourcissez-le d’abord.</translation>
    </message>
    <message>
        <source>Find what?</source>
        <translation>Rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Finding &quot;%1&quot;…</source>
        <extracomment>The progress box of a long search; %1 is the text to find.</extracomment>
        <translation>Recherche de «&#xa0;%1&#xa0;»…</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>Enregistrement de %1…</translation>
    </message>
</context>
<context>
    <name>FileManagerPanel</name>
    <message>
        <source>Windows Explorer Options</source>
        <translation>Options de l’Explorateur Windows</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Créer un dossier</translation>
    </message>
    <message>
        <source>Delete Selected Folder</source>
        <translation>Supprimer le dossier</translation>
    </message>
    <message>
        <source>Delete Selected File</source>
        <translation>Supprimer le fichier</translation>
    </message>
    <message>
        <source>File&apos;s Date and Time of Creation or Modification:</source>
        <translation>Date et heure de création ou de modification&#xa0;:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>File Copy:</source>
        <translation>Copie de fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Source&#xa0;:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destination&#xa0;:</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Copier le fichier</translation>
    </message>
    <message>
        <source>Rename File or Folder:</source>
        <translation>Renommer un élément&#xa0;:</translation>
    </message>
    <message>
        <source>Path with old name</source>
        <translation>Ancien chemin</translation>
    </message>
    <message>
        <source>Path with new name</source>
        <translation>Nouveau chemin</translation>
    </message>
    <message>
        <source>Rename File or Folder</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>The folder could not be opened.</source>
        <translation>Impossible d’ouvrir le dossier.</translation>
    </message>
    <message>
        <source>It is not a folder that may be read.</source>
        <translation>Ce n’est pas un dossier lisible.</translation>
    </message>
    <message>
        <source>Type the Name of the Folder!</source>
        <translation>Nom du nouveau dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Créer un nouveau dossier</translation>
    </message>
    <message>
        <source>Are you sure to delete %1</source>
        <translation>Voulez-vous vraiment supprimer %1&#xa0;?</translation>
    </message>
    <message>
        <source>%1 can&apos;t be moved to the trash: its drive has none.

Delete it for good?</source>
        <translation>%1 ne peut pas être mis à la corbeille&#xa0;: son lecteur n’en a pas.

Le supprimer définitivement&#xa0;?</translation>
    </message>
    <message>
        <source>%1 already exists.

Replace it?</source>
        <translation>%1 existe déjà.

Le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Copying %1…</source>
        <translation>Copie de %1…</translation>
    </message>
    <message>
        <source>%1 can&apos;t be moved to the trash.

%2

Delete it for good?</source>
        <extracomment>%1 is the file&apos;s path; %2 the trash&apos;s reason, a sentence.</extracomment>
        <translation>%1 ne peut pas être mis à la corbeille.

%2

Le supprimer définitivement&#xa0;?</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Start-up date</source>
        <translation>Date de démarrage</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Open CD Door</source>
        <translation>Éjecter le CD</translation>
    </message>
    <message>
        <source>Close CD Door</source>
        <translation>Fermer le tiroir</translation>
    </message>
    <message>
        <source>On Top</source>
        <translation>Toujours visible</translation>
    </message>
    <message>
        <source>Exit Info</source>
        <translation>Temps de travail</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Éditeur de texte</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Image Viewer</source>
        <translation>Visionneuse d’images</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Crédits</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>You have worked for %1</source>
        <extracomment>%1 is the time worked, as hours, minutes and seconds: 01:25:09.</extracomment>
        <translation>Vous avez travaillé pendant %1</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Impossible d’ouvrir le fichier.</translation>
    </message>
    <message>
        <source>There is no file or folder of that name.</source>
        <translation>Aucun fichier ni dossier ne porte ce nom.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <extracomment>The window&apos;s title names a new document so until it is saved.</extracomment>
        <translation>Sans titre</translation>
    </message>
</context>
<context>
    <name>ImageViewerPanel</name>
    <message>
        <source>Image Viewer</source>
        <translation>Visionneuse d’images</translation>
    </message>
    <message>
        <source>Picture path</source>
        <translation>Chemin de l’image</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Fichiers&#xa0;:</translation>
    </message>
    <message>
        <source>Directories:</source>
        <translation>Dossiers&#xa0;:</translation>
    </message>
    <message>
        <source>Drives:</source>
        <translation>Lecteurs&#xa0;:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Image:</source>
        <translation>Image&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Show Image</source>
        <extracomment>The letter after &amp; is the button&apos;s access key (Alt with that letter).</extracomment>
        <translation>&amp;Afficher l’image</translation>
    </message>
    <message>
        <source>Show Image</source>
        <translation>Afficher l’image</translation>
    </message>
    <message>
        <source>Drawing %1…</source>
        <translation>Affichage de %1…</translation>
    </message>
</context>
<context>
    <name>StatisticsPanel</name>
    <message>
        <source>Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Number of Values</source>
        <translation>Nombre de valeurs</translation>
    </message>
    <message>
        <source>Enter Number</source>
        <translation>Saisir un nombre</translation>
    </message>
    <message>
        <source>Accept Number</source>
        <translation>Valider le nombre</translation>
    </message>
    <message>
        <source>Compute</source>
        <translation>Calculer</translation>
    </message>
    <message>
        <source>New Sequence</source>
        <translation>Nouvelle série</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Standard Deviation</source>
        <translation>Écart type</translation>
    </message>
</context>
<context>
    <name>credits</name>
    <message>
        <source>The %1 project</source>
        <extracomment>%1 is the program&apos;s name, which stays as it is.</extracomment>
        <translation>le projet %1</translation>
    </message>
    <message>
        <source>the project&apos;s source repository (see the README)</source>
        <translation>dépôt des sources du projet (voir le fichier README)</translation>
    </message>
    <message>
        <source>not listed</source>
        <extracomment>Where a telephone number would stand.</extracomment>
        <translation>non indiqué</translation>
    </message>
</context>
<context>
    <name>editor</name>
    <message>
        <source>The document could not be opened.</source>
        <translation>Impossible d’ouvrir le document.</translation>
    </message>
    <message>
        <source>It holds %1 bytes; the editing box takes at most %2.</source>
        <translation>Il contient %1 octets&#xa0;; la zone d’édition en accepte au plus %2.</translation>
    </message>
    <message>
        <source>The document could not be saved.</source>
        <translation>Impossible d’enregistrer le document.</translation>
    </message>
    <message>
        <source>The recovery copy could not be written.</source>
        <translation>Impossible d’écrire la copie de récupération.</translation>
    </message>
    <message>
        <source>The recovery copy could not be read.</source>
        <translation>Impossible de lire la copie de récupération.</translation>
    </message>
    <message>
        <source>It is not a whole recovery copy.</source>
        <translation>Ce n’est pas une copie de récupération complète.</translation>
    </message>
    <message>
        <source>There is not enough memory to hold it.</source>
        <translation>Il n’y a pas assez de mémoire pour le contenir.</translation>
    </message>
</context>
<context>
    <name>editor::RecoveryKeeper</name>
    <message>
        <source>Recovery copies of the unsaved text can&apos;t be kept: the last one written whole stays as it was. Save the text to keep it safe.</source>
        <translation>Les copies de récupération du texte non enregistré ne peuvent pas être conservées&#xa0;: la dernière écrite en entier reste telle quelle. Enregistrez le texte pour le mettre à l’abri.</translation>
    </message>
</context>
<context>
    <name>filemanager</name>
    <message>
        <source>The file could not be copied.</source>
        <translation>Impossible de copier le fichier.</translation>
    </message>
    <message>
        <source>The source and the destination are the same file.</source>
        <translation>La source et la destination sont le même fichier.</translation>
    </message>
    <message>
        <source>The destination is a link to a file that does not exist.</source>
        <translation>La destination est un lien vers un fichier qui n’existe pas.</translation>
    </message>
    <message>
        <source>The copy was cancelled; nothing was written.</source>
        <translation>La copie a été annulée&#xa0;; rien n’a été écrit.</translation>
    </message>
    <message>
        <source>%1 (the new path lies on another drive, where the item can&apos;t be moved; it stays where it was)</source>
        <extracomment>%1 is the system&apos;s reason, a fragment without a full stop.</extracomment>
        <translation>%1 (le nouveau chemin se trouve sur un autre lecteur, où l’élément ne peut pas être déplacé&#xa0;; il reste où il était)</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Impossible de créer le dossier.</translation>
    </message>
    <message>
        <source>The folder could not be deleted.</source>
        <translation>Impossible de supprimer le dossier.</translation>
    </message>
    <message>
        <source>The file could not be deleted.</source>
        <translation>Impossible de supprimer le fichier.</translation>
    </message>
    <message>
        <source>The item could not be renamed or moved.</source>
        <translation>Impossible de renommer ou de déplacer l’élément.</translation>
    </message>
    <message>
        <source>The file&apos;s date could not be read.</source>
        <translation>Impossible de lire la date du fichier.</translation>
    </message>
    <message>
        <source>The file could not be moved to the trash.</source>
        <translation>Impossible de mettre le fichier à la corbeille.</translation>
    </message>
</context>
<context>
    <name>lists::NameListModel</name>
    <message>
        <source>Reading…</source>
        <translation>Lecture…</translation>
    </message>
</context>
<context>
    <name>pictures</name>
    <message>
        <source>The BMP file is damaged: its headers give sizes that don&apos;t fit in the file.</source>
        <translation>Le fichier BMP est endommagé&#xa0;: ses en-têtes indiquent des tailles qui ne tiennent pas dans le fichier.</translation>
    </message>
    <message>
        <source>There is not enough memory to show the picture.</source>
        <translation>Il n’y a pas assez de mémoire pour afficher l’image.</translation>
    </message>
    <message>
        <source>The drawing was cancelled.</source>
        <translation>L’affichage a été annulé.</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Impossible de lire le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>The JPEG picture has more scans than a picture may take the time to decode.</source>
        <translation>L’image JPEG comporte trop de passes pour être décodée dans le temps accordé à une image.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 × %2 pixels.</source>
        <translation>L’image est trop grande pour être affichée&#xa0;: %1 × %2 pixels.</translation>
    </message>
    <message>
        <source>The JPEG picture would take more memory to decode than a picture is allowed.</source>
        <translation>Le décodage de l’image JPEG demanderait plus de mémoire qu’il n’en est accordé à une image.</translation>
    </message>
    <message>
        <source>The file is not a BMP, icon, GIF, JPEG or Windows metafile picture.</source>
        <translation>Le fichier n’est pas une image BMP, icône, GIF, JPEG ou métafichier Windows.</translation>
    </message>
    <message>
        <source>The metafile is too large to show: %1 MB.</source>
        <translation>Le métafichier est trop volumineux pour être affiché&#xa0;: %1 Mo.</translation>
    </message>
    <message>
        <source>There is no room to show the picture.</source>
        <translation>Il n’y a pas de place pour afficher l’image.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source>The picture could not be shown.</source>
        <translation>Impossible d’afficher l’image.</translation>
    </message>
    <message>
        <source>The picture box is too large: %1 × %2 pixels.</source>
        <translation>Le cadre de l’image est trop grand&#xa0;: %1 × %2 pixels.</translation>
    </message>
    <message>
        <source>The metafile is damaged: %1.</source>
        <extracomment>%1 is what is wrong with the file, such as &quot;its header is cut short&quot;.</extracomment>
        <translation>Le métafichier est endommagé&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The file is not a Windows metafile.</source>
        <translation>Le fichier n’est pas un métafichier Windows.</translation>
    </message>
    <message>
        <source>The metafile is empty.</source>
        <translation>Le métafichier est vide.</translation>
    </message>
    <message>
        <source>its header is cut short</source>
        <translation>son en-tête est tronqué</translation>
    </message>
    <message>
        <source>its records end without an end-of-file record</source>
        <translation>ses enregistrements s’arrêtent sans enregistrement de fin de fichier</translation>
    </message>
    <message>
        <source>its last record is cut short</source>
        <translation>son dernier enregistrement est tronqué</translation>
    </message>
    <message>
        <source>it has more than %1 records</source>
        <translation>il a plus de %1 enregistrements</translation>
    </message>
    <message>
        <source>its record %1 has an impossible size</source>
        <translation>son enregistrement %1 a une taille impossible</translation>
    </message>
    <message>
        <source>its record %1 runs past the end of the file</source>
        <translation>son enregistrement %1 dépasse la fin du fichier</translation>
    </message>
    <message>
        <source>A shape of the metafile has more than %1 points; it is drawn as far as it got.</source>
        <translation>Une forme du métafichier a plus de %1 points&#xa0;; l’image est dessinée jusque-là.</translation>
    </message>
    <message>
        <source>The metafile asks for more drawing than a picture is allowed; it is drawn as far as it got.</source>
        <translation>Le métafichier demande plus de dessin qu’il n’en est accordé à une image&#xa0;; l’image est dessinée jusque-là.</translation>
    </message>
    <message>
        <source>The metafile&apos;s clip region grows past %1 rectangles; it is drawn as far as it got.</source>
        <translation>La zone de découpe du métafichier dépasse %1 rectangles&#xa0;; l’image est dessinée jusque-là.</translation>
    </message>
    <message>
        <source>The GIF file takes longer to read than a picture is allowed.</source>
        <translation>La lecture du fichier GIF prend plus de temps qu’il n’en est accordé à une image.</translation>
    </message>
    <message>
        <source>The GIF file is cut short: it ends before the pixels of its picture.</source>
        <translation>Le fichier GIF est tronqué&#xa0;: il se termine avant les pixels de son image.</translation>
    </message>
    <message>
        <source>The GIF file is damaged: it holds no picture that can be read.</source>
        <translation>Le fichier GIF est endommagé&#xa0;: il ne contient aucune image lisible.</translation>
    </message>
    <message>
        <source>The GIF file holds no picture.</source>
        <translation>Le fichier GIF ne contient aucune image.</translation>
    </message>
    <message>
        <source>The GIF file is damaged: its picture has no pixels.</source>
        <translation>Le fichier GIF est endommagé&#xa0;: son image n’a aucun pixel.</translation>
    </message>
    <message>
        <source>The BMP holds a PNG picture, which is not shown.</source>
        <translation>Le fichier BMP contient une image PNG, ce qui n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>The BMP holds a JPEG picture, which is not shown.</source>
        <translation>Le fichier BMP contient une image JPEG, ce qui n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>The BMP is compressed with OS/2&apos;s Huffman coding, which is not shown.</source>
        <translation>Le fichier BMP est compressé selon le codage de Huffman d’OS/2, ce qui n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>This is a %1-bit BMP, which is not shown.</source>
        <translation>Ce fichier BMP est en %1&#xa0;bits par pixel, ce qui n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>The BMP is compressed by a method that is not known here.</source>
        <translation>Le fichier BMP est compressé selon une méthode inconnue.</translation>
    </message>
    <message>
        <source>This icon&apos;s entries are all damaged.</source>
        <translation>Toutes les images de cette icône sont endommagées.</translation>
    </message>
    <message>
        <source>This is a %1-bit JPEG picture, which is not shown.</source>
        <translation>Cette image JPEG est codée sur %1&#xa0;bits, ce qui n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>The JPEG picture is coded in a way that is not shown (lossless or hierarchical).</source>
        <translation>L’image JPEG utilise un codage qui n’est pas pris en charge (sans perte ou hiérarchique).</translation>
    </message>
    <message>
        <source>The JPEG picture is damaged.</source>
        <translation>L’image JPEG est endommagée.</translation>
    </message>
    <message>
        <source>The PNG picture is damaged.</source>
        <translation>L’image PNG est endommagée.</translation>
    </message>
    <message>
        <source>The file ends before the picture does.</source>
        <translation>Le fichier se termine avant la fin de l’image.</translation>
    </message>
    <message>
        <source>The BMP has more runs of pixels than a picture may take the time to decode.</source>
        <translation>Le fichier BMP comporte trop de plages de pixels pour être décodé dans le temps accordé à une image.</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 The file&apos;s former contents are kept in %2.</source>
        <extracomment>%1 is why the saving failed, a sentence; %2 the path of the copy of the old contents.</extracomment>
        <translation>%1 L’ancien contenu du fichier est conservé dans %2.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>C’est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>It is not a regular file but a device, a named pipe or a socket, which is never opened as a file.</source>
        <translation>Ce n’est pas un fichier ordinaire mais un périphérique, un tube nommé ou un socket, qui n’est jamais ouvert comme un fichier.</translation>
    </message>
</context>
<context>
    <name>platform::LongWork</name>
    <message>
        <source>Cancelling…</source>
        <translation>Annulation…</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>Afficher la version du programme et quitter.</translation>
    </message>
    <message>
        <source>%1: a text editor, a statistics calculator, a file manager, an image viewer and a calendar in one window.</source>
        <extracomment>%1 is the program&apos;s name, which stays as it is.</extracomment>
        <translation>%1&#xa0;: un éditeur de texte, une calculatrice de statistiques, un gestionnaire de fichiers, une visionneuse d’images et un calendrier dans une seule fenêtre.</translation>
    </message>
    <message>
        <source>FILE</source>
        <extracomment>The name of the argument in the help&apos;s first line, and in the list of arguments.</extracomment>
        <translation>FICHIER</translation>
    </message>
    <message>
        <source>A file or folder to open: a folder in the file manager, a BMP, ICO, WMF, GIF or JPEG picture in the image viewer, any other file in the text editor.</source>
        <translation>Un fichier ou un dossier à ouvrir&#xa0;: un dossier dans le gestionnaire de fichiers, une image BMP, ICO, WMF, GIF ou JPEG dans la visionneuse d’images, tout autre fichier dans l’éditeur de texte.</translation>
    </message>
    <message>
        <source>%1: %2: there is no file or folder of that name</source>
        <extracomment>%1 is the program&apos;s command, fiveinone; %2 the path as given.</extracomment>
        <translation>%1&#xa0;: %2&#xa0;: aucun fichier ni dossier de ce nom</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos;.</source>
        <extracomment>%1 is the program&apos;s command, fiveinone; %2 what is wrong with the command line.</extracomment>
        <translation>%1&#xa0;: %2
Saisissez «&#xa0;%1 --help&#xa0;» pour plus d’informations.</translation>
    </message>
    <message>
        <source>%1: there is no display to show the window on</source>
        <extracomment>%1 is the program&apos;s command, fiveinone.</extracomment>
        <translation>%1&#xa0;: aucun écran disponible pour afficher la fenêtre</translation>
    </message>
    <message>
        <source>The working folder can&apos;t be found (%1), so no path relative to it can be opened.</source>
        <extracomment>%1 is the system&apos;s reason, a fragment without a full stop.</extracomment>
        <translation>Le dossier de travail est introuvable (%1)&#xa0;; aucun chemin relatif à ce dossier ne peut donc être ouvert.</translation>
    </message>
    <message>
        <source>%1: %2: %3</source>
        <extracomment>%1 is the program&apos;s command, fiveinone; %2 the path as given; %3 why it is refused.</extracomment>
        <translation>%1&#xa0;: %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>The working folder lies deeper than the system can name in a path (%1 bytes with the file&apos;s name, of at most %2), so no path relative to it can be opened. Start the program from a folder higher up.</source>
        <extracomment>%1 and %2 are numbers of bytes.</extracomment>
        <translation>Le dossier de travail est plus profond que ce que le système peut nommer dans un chemin (%1&#xa0;octets avec le nom du fichier, pour %2 au plus)&#xa0;; aucun chemin relatif à ce dossier ne peut donc être ouvert. Lancez le programme depuis un dossier situé plus haut.</translation>
    </message>
</context>
</TS>
