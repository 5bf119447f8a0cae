// The wizard's page numbers.
#pragma once

// Gives each wizard page a fixed number, from 0 to 23 without a gap; 11 and 13 are taken although
// they have no page.
enum class PageId : int {
    Intro = 0,
    Input = 1,
    Firmware = 2,
    Partition = 3,
    PartitionDisk = 4,
    PartitionManipulation = 5,
    PartitionManual = 6,
    PartitionMountpoints = 7,
    NetworkStart = 8,
    NetworkIface = 9,
    NetworkWifi = 10,
    NetworkWifiAp = 11,  // no page
    NetworkDhcp = 12,
    NetworkPortal = 13,  // no page
    NetworkManual = 14,
    Datetime = 15,
    Hostname = 16,
    PackagesSimple = 17,
    PackagesCustom = 18,
    PackagesCustomDefault = 19,
    Startup = 20,
    Rootpw = 21,
    Accounts = 22,
    Commit = 23,
};

inline constexpr int first_page_id = 0;
// Must stay equal to the highest enumerator, Commit.
inline constexpr int last_page_id = 23;
