<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CPDocument</name>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Target reached!</source>
        <translation>Target reached!</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source> and SdCard </source>
        <translation> and SdCard </translation>
    </message>
    <message>
        <source>SdCard</source>
        <translation>SdCard</translation>
    </message>
    <message>
        <source> has not enough space!</source>
        <translation> has not enough space!</translation>
    </message>
</context>
<context>
    <name>frameGlobal</name>
    <message>
        <source>DD</source>
        <translation>°</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>'</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>"</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sd Card does not exist!</source>
        <translation>Sd Card does not exist!</translation>
    </message>
    <message>
        <source>Sd Card no enough space!</source>
        <translation>Sd Card no enough space!</translation>
    </message>
    <message>
        <source>Machine no enough space!</source>
        <translation>Machine no enough space!</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>NM</translation>
    </message>
</context>
</TS>
