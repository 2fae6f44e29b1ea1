# file: window/kivo_unit.cpp
# what: "Konec" comes before "Řešit" in tab order
s/GridReseni,   Button1,       Button2,  EditDeterm}/GridReseni,   Button2,       Button1,  EditDeterm}/
