#pragma once

#include <QString>

namespace orv::dict {

// The element of a character by Orvasel's rule, before the overrides of
// wuxing.txt: the radical's meaning where it has one (水 氵 冫 雨 鱼 water;
// 木 艹 禾 竹 米 wood; 火 灬 日 fire; 金 钅 刀 刂 戈 斤 metal; 土 山 石 田
// earth), else the initial of the toneless reading (b p m f h water, g k j q x
// wood, d t n l fire, z c s zh ch sh r metal, y w and none earth).
[[nodiscard]] QString elementOf(int radical, const QString &ascii);

} // namespace orv::dict
