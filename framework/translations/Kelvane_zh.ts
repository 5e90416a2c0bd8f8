<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPDocument</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Target reached!</source>
        <translation>已到达目标点!</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>本机</translation>
    </message>
    <message>
        <source> and SdCard </source>
        <translation>和存储卡</translation>
    </message>
    <message>
        <source>SdCard</source>
        <translation>存储卡</translation>
    </message>
    <message>
        <source> has not enough space!</source>
        <translation>空间不足!</translation>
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
        <translation>′</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>″</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Sd Card does not exist!</source>
        <translation>存储卡不存在!</translation>
    </message>
    <message>
        <source>Sd Card no enough space!</source>
        <translation>存储卡空间不足!</translation>
    </message>
    <message>
        <source>Machine no enough space!</source>
        <translation>本机空间不足!</translation>
    </message>
    <message>
        <source>m</source>
        <translation>米</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>英尺</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>海里</translation>
    </message>
</context>
</TS>
