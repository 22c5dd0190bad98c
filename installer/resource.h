// Resource ids of the installer, shared by kelvex.rc and the code.
#pragma once

// String table.
#define IDS_CANNOT_OPEN 2
#define IDS_NOT_CABINET 3
#define IDS_CREATE_FOLDER 4
#define IDS_INVALID_NAME 6
#define IDS_FOLDER_FAILED 7
#define IDS_CRC_ERROR 8
#define IDS_SIZE_DATE 9
#define IDS_BROWSE_TITLE 11
#define IDS_NEEDS_64BIT 12
#define IDS_EXTRACT_FAILED 13
#define IDS_BAD_DESTINATION 14

// Dialogs.
#define IDD_CRC 103
#define IDD_DESTINATION 202
#define IDD_REPLACE 2007
#define IDD_PROGRESS 2008

// Controls of the progress dialogs (103 and 2008).
#define IDC_PROGRESS 1004
#define IDC_FILE_NAME 1006

// Controls of the replace dialog (2007).
#define IDC_YES_ALL 1003
#define IDC_NEWER 1004
#define IDC_EXISTING_INFO 1005
#define IDC_REPLACE_CANCEL 1007
#define IDC_NEW_INFO 1008
#define IDC_REPLACE_NAME 1009
#define IDC_EXISTING_ICON 1010
#define IDC_NEW_ICON 1011
#define IDC_PROGRAM_ICON 1013

// Controls of the destination dialog (202).
#define IDC_BROWSE 1000
#define IDC_DESTINATION 1001
#define IDC_ARCHIVE_FOLDER 1012
