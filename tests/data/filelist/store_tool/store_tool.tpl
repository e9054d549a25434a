Area templates of the nivra-list test
[TEMPLATE Frame]
=====~i
 Area: ~A
 Node: ~Q
=====~i
[END]
