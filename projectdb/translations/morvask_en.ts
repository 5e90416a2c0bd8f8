<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>cpFeatureLibMgr</name>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
</context>
<context>
    <name>CPProject</name>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>cpExportKzx2AsShp</name>
    <message>
        <source>%1 is a link or leads outside the device&apos;s folders: nothing was written.</source>
        <translation>%1 is a link or leads outside the device&apos;s folders: nothing was written.</translation>
    </message>
    <message>
        <source>The Shapefile export could not be loaded: %1</source>
        <translation>The Shapefile export could not be loaded: %1</translation>
    </message>
    <message>
        <source>The project database is not open.</source>
        <translation>The project database is not open.</translation>
    </message>
    <message>
        <source>No folder could be made beside %1.</source>
        <translation>No folder could be made beside %1.</translation>
    </message>
    <message>
        <source>The feature library %1 could not be read.</source>
        <translation>The feature library %1 could not be read.</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 could not be written.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 could not be written: %2</translation>
    </message>
    <message>
        <source>The objects of %1 could not be read from the project database.</source>
        <translation>The objects of %1 could not be read from the project database.</translation>
    </message>
    <message>
        <source>Nothing was written: the project holds no finished object with a position.</source>
        <translation>Nothing was written: the project holds no finished object with a position.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; of %2</source>
        <translation>&quot;%1&quot; of %2</translation>
    </message>
    <message>
        <source>The object %1 has a position that is no place on the globe (not a number or beyond 90/180 degrees). Correct or delete it, then export again.</source>
        <translation>The object %1 has a position that is no place on the globe (not a number or beyond 90/180 degrees). Correct or delete it, then export again.</translation>
    </message>
    <message numerus="yes">
        <source>%n objects are at no place on the globe (not a number or beyond 90/180 degrees). Correct or delete them, then export again: %1</source>
        <translation>
            <numerusform>%n object is at no place on the globe (not a number or beyond 90/180 degrees). Correct or delete it, then export again: %1</numerusform>
            <numerusform>%n objects are at no place on the globe (not a number or beyond 90/180 degrees). Correct or delete them, then export again: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>and %n more.</numerusform>
            <numerusform>and %n more.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StagedFolder</name>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 could not be written: %2</translation>
    </message>
    <message>
        <source>%1 could not be made: %2</source>
        <translation>%1 could not be made: %2</translation>
    </message>
    <message>
        <source>%1: a file of that name is in the way</source>
        <translation>%1: a file of that name is in the way</translation>
    </message>
    <message>
        <source>%1: a folder of that name is in the way</source>
        <translation>%1: a folder of that name is in the way</translation>
    </message>
    <message>
        <source>%1 could not be replaced: %2</source>
        <translation>%1 could not be replaced: %2</translation>
    </message>
    <message>
        <source>Nothing was exported: the export could not be noted in the program&apos;s folder, which is full or not writable. Free some room on the device, then export again.</source>
        <translation>Nothing was exported: the export could not be noted in the program&apos;s folder, which is full or not writable. Free some room on the device, then export again.</translation>
    </message>
    <message>
        <source>Nothing was exported: the device or the program keeps its own files in that folder. Choose another folder.</source>
        <translation>Nothing was exported: the device or the program keeps its own files in that folder. Choose another folder.</translation>
    </message>
    <message>
        <source>Nothing was exported: a link on the way to that folder leads nowhere or round in a circle. Choose another folder.</source>
        <translation>Nothing was exported: a link on the way to that folder leads nowhere or round in a circle. Choose another folder.</translation>
    </message>
    <message>
        <source>Nothing was exported: a name on the way to that folder, or the whole path, is too long. Choose a shorter name or a folder nearer the top.</source>
        <translation>Nothing was exported: a name on the way to that folder, or the whole path, is too long. Choose a shorter name or a folder nearer the top.</translation>
    </message>
    <message>
        <source>Nothing was exported: the card or that folder cannot be written (read-only or locked). Choose another folder.</source>
        <translation>Nothing was exported: the card or that folder cannot be written (read-only or locked). Choose another folder.</translation>
    </message>
    <message>
        <source>Nothing was exported: there is no room left where that folder lies. Free some room, then export again.</source>
        <translation>Nothing was exported: there is no room left where that folder lies. Free some room, then export again.</translation>
    </message>
    <message>
        <source>Nothing was exported: the card was removed or could not be read. Check the card, then export again.</source>
        <translation>Nothing was exported: the card was removed or could not be read. Check the card, then export again.</translation>
    </message>
    <message>
        <source>Nothing was exported: that folder is the top of a card or disk, where an export cannot be put in place whole. Choose or make a folder on it.</source>
        <translation>Nothing was exported: that folder is the top of a card or disk, where an export cannot be put in place whole. Choose or make a folder on it.</translation>
    </message>
</context>
</TS>
