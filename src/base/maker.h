#pragma once
// The maker's notice and telephone number, shown in the banner and in the
// title line of the setup menu.

namespace quil {

inline constexpr const char MakerNotice[] = "(c) Corvane Ltd";
inline constexpr const char MakerTelephone[] = "Tel. 01632 960114";

}  // namespace quil
