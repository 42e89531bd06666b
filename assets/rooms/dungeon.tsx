<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="dungeon" tilewidth="16" tileheight="16" tilecount="50" columns="8">
 <image source="../art/tiles/dungeon.png" width="128" height="112"/>
 <tile id="0">
  <properties>
   <property name="name" value="solid_0"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="name" value="solid_1"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="name" value="solid_2"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="name" value="solid_3"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="name" value="solid_4"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="name" value="solid_5"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="name" value="solid_6"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="name" value="solid_7"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="name" value="solid_8"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="name" value="solid_9"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="name" value="solid_10"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="name" value="solid_11"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="name" value="solid_12"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="name" value="solid_13"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="name" value="solid_14"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="name" value="solid_15"/>
   <property name="role" value="solid"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="name" value="brick_0"/>
   <property name="role" value="brick"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="name" value="brick_1"/>
   <property name="role" value="brick"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="name" value="brick_2"/>
   <property name="role" value="brick"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="name" value="brick_3"/>
   <property name="role" value="brick"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="name" value="floor_0"/>
   <property name="role" value="floor"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="name" value="floor_1"/>
   <property name="role" value="floor"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="name" value="floor_2"/>
   <property name="role" value="floor"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="name" value="floor_3"/>
   <property name="role" value="floor"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="name" value="back_0"/>
   <property name="role" value="back"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="name" value="back_1"/>
   <property name="role" value="back"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="name" value="back_2"/>
   <property name="role" value="back"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="name" value="back_3"/>
   <property name="role" value="back"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="name" value="back_4"/>
   <property name="role" value="back"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="name" value="back_5"/>
   <property name="role" value="back"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="name" value="back_window_top"/>
   <property name="role" value="backWindow"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="name" value="back_window_bottom"/>
   <property name="role" value="backWindow"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="name" value="wood_platform_l"/>
   <property name="role" value="woodPlatform"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="name" value="wood_platform_m"/>
   <property name="role" value="woodPlatform"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="name" value="wood_platform_r"/>
   <property name="role" value="woodPlatform"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="name" value="wood_platform_s"/>
   <property name="role" value="woodPlatform"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="name" value="stone_platform_l"/>
   <property name="role" value="stonePlatform"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="name" value="stone_platform_m"/>
   <property name="role" value="stonePlatform"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="name" value="stone_platform_r"/>
   <property name="role" value="stonePlatform"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="name" value="stone_platform_s"/>
   <property name="role" value="stonePlatform"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="name" value="chain"/>
   <property name="role" value="chain"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="name" value="chain_end"/>
   <property name="role" value="chain"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="name" value="moss_0"/>
   <property name="role" value="moss"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="name" value="moss_1"/>
   <property name="role" value="moss"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="name" value="crack_0"/>
   <property name="role" value="crack"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="name" value="crack_1"/>
   <property name="role" value="crack"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="name" value="web_left"/>
   <property name="role" value="web"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="name" value="web_right"/>
   <property name="role" value="web"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="name" value="skull"/>
   <property name="role" value="bones"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="name" value="bones"/>
   <property name="role" value="bones"/>
  </properties>
 </tile>
</tileset>
