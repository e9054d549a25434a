; Area templates for the tests
This text before the first template is ignored
[Template Framed area]
==========
~A##########~i
==========
[End]
[TEMPLATE Empty one]
[END]
[template Restarted]
this line is lost
[TEMPLATE Tag and address]
Area ~A:10 ~Q   
~i
  -- see [end of template]
[TEMPLATE Unterminated]
~C