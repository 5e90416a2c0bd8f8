#pragma once

// Statements that create schema objects shared by more than one kind of database. The texts are
// part of the stored file format: other tools and older files expect exactly these objects.
namespace schema {

inline constexpr char kCreateGisDBVer[] =
    "Create TABLE if not exists MAIN.[GisDBVer] ([ID] INTEGER PRIMARY KEY,[VER] INTEGER);";

inline constexpr char kCreateLib[] =
    "Create  TABLE if not exists MAIN.[LIB] ([ID] INTEGER PRIMARY KEY,[NAME] TEXT,[UUID] TEXT);";

inline constexpr char kCreateFeatureType[] =
    "Create  TABLE if not exists MAIN.[Feature_TYPE] ([ID] INTEGER PRIMARY KEY,[Name] TEXT NOT "
    "NULL,[Type] INTEGER NOT NULL,[Styles] TEXT NOT NULL,[LIB_ID] INTEGER);";

inline constexpr char kCreateAttrType[] =
    "Create  TABLE if not exists MAIN.[ATTR_TYPE] ([ID] INTEGER PRIMARY KEY,[Name] TEXT NOT "
    "NULL,[Type] INTEGER NOT NULL,[Styles] TEXT,[FEATURE_TYPE_ID] INTEGER,[Group_ID] INTEGER);";

inline constexpr char kTriggerDelLib[] =
    "CREATE TRIGGER if not exists [DELLib] AFTER DELETE ON [Lib]"
    " FOR EACH ROW"
    " BEGIN DELETE FROM Feature_Type WHERE Lib_Id=OLD.id; END;";

inline constexpr char kTriggerDelFeatureType[] =
    "CREATE TRIGGER if not exists [DELFeatureType] AFTER DELETE ON [Feature_Type]"
    " FOR EACH ROW"
    " BEGIN DELETE FROM ATTR_TYPE WHERE Feature_Type_Id=OLD.id;END;";

inline constexpr char kTriggerDelAttrType[] =
    "CREATE TRIGGER if not exists [DELATTRTYPE] AFTER DELETE ON [ATTR_TYPE]"
    " FOR EACH ROW"
    " BEGIN DELETE FROM ATTR_Value WHERE ATTR_TYPE_Id=OLD.id; END;";

inline constexpr char kCreateGisData[] =
    "Create  TABLE if not exists MAIN.[Gis_Data] ([ID] INTEGER PRIMARY KEY,[STATE] "
    "INTEGER,[OBSERVER_TIME] INTEGER,[TYPE] INTEGER,[CREATE_TIME] DATETIME,[NAME] "
    "NVARCHAR(500),[REMARK] NVARCHAR(4000),[Styles] NVARCHAR(500),[PROJECT_ID] "
    "INTEGER,[FEATURE_TYPE_ID] INTEGER,[GEOMETRY] BLOB);";

inline constexpr char kCreateGeometry[] =
    "Create  TABLE if not exists MAIN.[Geometry] ([ID] INTEGER PRIMARY KEY,[Gis_Data_ID] "
    "INTEGER,[TYPE] INTEGER,[PT_COUNT] INTEGER,[GEOMETRY] BLOB not null);";

// Every append and read of an object's positions filters Geometry on Gis_Data_ID; without this
// index each of them scans the whole table, so appends slow down as the project grows. With TYPE
// and PT_COUNT in it, the count of an object's single rows that every append asks for reads the
// index alone. An extra index leaves the file readable by every program that reads the tables.
inline constexpr char kCreateGeometryIndex[] =
    "CREATE INDEX if not exists MAIN.[Geometry_Gis_Data_ID] ON [Geometry] ([Gis_Data_ID], "
    "[TYPE], [PT_COUNT]);";

// Every insert and rename checks the object's name against Gis_Data (a name is held once per
// kind), and the look-ups by name filter on it too; without this index each check scans the
// table, so storing many objects one by one grows with the square of their number. The other
// filters of those statements (STATE, TYPE, PROJECT_ID) are checked on the few rows it finds.
inline constexpr char kCreateGisDataNameIndex[] =
    "CREATE INDEX if not exists MAIN.[Gis_Data_NAME] ON [Gis_Data] ([NAME]);";

// A feature type's attribute templates (and a group's members) are read by FEATURE_TYPE_ID and
// Group_ID; without this index every read scans every template of the file, so listing a
// library's feature types grew with the square of their number.
inline constexpr char kCreateAttrTypeFeatureIndex[] =
    "CREATE INDEX if not exists MAIN.[ATTR_TYPE_FEATURE] ON [ATTR_TYPE] ([FEATURE_TYPE_ID], "
    "[Group_ID]);";

} // namespace schema
