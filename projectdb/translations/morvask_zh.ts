<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>cpFeatureLibMgr</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>面</translation>
    </message>
</context>
<context>
    <name>CPProject</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
</context>
<context>
    <name>cpExportKzx2AsShp</name>
    <message>
        <source>%1 is a link or leads outside the device&apos;s folders: nothing was written.</source>
        <translation>%1 是一个链接或指向设备文件夹之外：未写入任何内容。</translation>
    </message>
    <message>
        <source>The Shapefile export could not be loaded: %1</source>
        <translation>无法加载 Shapefile 导出模块：%1</translation>
    </message>
    <message>
        <source>The project database is not open.</source>
        <translation>工程数据库未打开。</translation>
    </message>
    <message>
        <source>No folder could be made beside %1.</source>
        <translation>无法在 %1 旁创建文件夹。</translation>
    </message>
    <message>
        <source>The feature library %1 could not be read.</source>
        <translation>无法读取要素库 %1。</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 无法写入。</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 无法写入：%2</translation>
    </message>
    <message>
        <source>The objects of %1 could not be read from the project database.</source>
        <translation>无法从工程数据库读取 %1 的数据。</translation>
    </message>
    <message>
        <source>Nothing was written: the project holds no finished object with a position.</source>
        <translation>未写入任何数据：工程中没有带位置的已完成数据。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; of %2</source>
        <translation>%2 的“%1”</translation>
    </message>
    <message>
        <source>The object %1 has a position that is no place on the globe (not a number or beyond 90/180 degrees). Correct or delete it, then export again.</source>
        <translation>对象 %1 的位置不在地球上（不是数字或超出 90/180 度）。请修改或删除该对象后重新导出。</translation>
    </message>
    <message numerus="yes">
        <source>%n objects are at no place on the globe (not a number or beyond 90/180 degrees). Correct or delete them, then export again: %1</source>
        <translation>
            <numerusform>%n 个对象的位置不在地球上（不是数字或超出 90/180 度）。请修改或删除这些对象后重新导出：%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>另有 %n 个。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StagedFolder</name>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 无法写入：%2</translation>
    </message>
    <message>
        <source>%1 could not be made: %2</source>
        <translation>%1 无法创建：%2</translation>
    </message>
    <message>
        <source>%1: a file of that name is in the way</source>
        <translation>%1：已有同名文件</translation>
    </message>
    <message>
        <source>%1: a folder of that name is in the way</source>
        <translation>%1：已有同名文件夹</translation>
    </message>
    <message>
        <source>%1 could not be replaced: %2</source>
        <translation>%1 无法替换：%2</translation>
    </message>
    <message>
        <source>Nothing was exported: the export could not be noted in the program&apos;s folder, which is full or not writable. Free some room on the device, then export again.</source>
        <translation>未导出任何内容：无法在程序文件夹中记录此次导出，该文件夹已满或不可写。请在设备上腾出空间，然后再导出。</translation>
    </message>
    <message>
        <source>Nothing was exported: the device or the program keeps its own files in that folder. Choose another folder.</source>
        <translation>未导出任何内容：设备或程序在该文件夹中存放自己的文件。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Nothing was exported: a link on the way to that folder leads nowhere or round in a circle. Choose another folder.</source>
        <translation>未导出任何内容：通往该文件夹的路径上有一个链接指向不存在的位置或形成循环。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Nothing was exported: a name on the way to that folder, or the whole path, is too long. Choose a shorter name or a folder nearer the top.</source>
        <translation>未导出任何内容：该文件夹路径中的某个名称或整个路径过长。请使用较短的名称或选择层级较浅的文件夹。</translation>
    </message>
    <message>
        <source>Nothing was exported: the card or that folder cannot be written (read-only or locked). Choose another folder.</source>
        <translation>未导出任何内容：存储卡或该文件夹不可写入（只读或已锁定）。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>Nothing was exported: there is no room left where that folder lies. Free some room, then export again.</source>
        <translation>未导出任何内容：该文件夹所在的存储空间已满。请释放一些空间，然后再导出。</translation>
    </message>
    <message>
        <source>Nothing was exported: the card was removed or could not be read. Check the card, then export again.</source>
        <translation>未导出任何内容：存储卡已被取出或无法读取。请检查存储卡，然后再导出。</translation>
    </message>
    <message>
        <source>Nothing was exported: that folder is the top of a card or disk, where an export cannot be put in place whole. Choose or make a folder on it.</source>
        <translation>未导出任何内容：该文件夹是存储卡或磁盘的根目录，导出内容无法在此完整放入。请在其中选择或新建一个文件夹。</translation>
    </message>
</context>
</TS>
