# file: window/kivo_unit.cpp
# what: "Konec" posts no quit request
/^void TForm1::Finish/{n;s/TApplication::RequestTermination();//}
